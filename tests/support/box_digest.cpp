#include "support/box_digest.h"

#include <string>

namespace velmora::testing {

namespace {

class Fnv1a {
  public:
    void add(const void* bytes, std::size_t count) {
        for (const unsigned char* byte = static_cast<const unsigned char*>(bytes); count-- > 0;
             ++byte) {
            hash_ ^= *byte;
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(int value) { add(&value, sizeof value); }
    void add(const std::string& text) {
        add(static_cast<int>(text.size()));
        add(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

  private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

std::uint64_t box_digest(const GtSequence& sequence) {
    Fnv1a digest;
    for (int frame = 0; frame < sequence.size(); ++frame) {
        for (const GtBox& box : sequence[frame].boxes()) {
            digest.add(frame);
            digest.add(box.label);
            for (const int value : {box.id, box.x, box.y, box.w, box.h, box.difficult})
                digest.add(value);
        }
    }
    return digest.value();
}

}  // namespace velmora::testing
