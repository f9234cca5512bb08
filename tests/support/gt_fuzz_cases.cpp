#include "support/gt_fuzz_cases.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gt/gt_io.h"

namespace velmora::testing {

namespace {

class SilentReporter : public GtReporter {
  public:
    void show(const std::string&) override {}
};

struct FormatChoice {
    std::vector<std::string> tokens;
    const char* delimiter;
    bool images;  // image folder rather than video
};

// Formats that store the box as it is written, and formats that derive part of it.
const FormatChoice kFormats[] = {
    {{"classid", "ncx", "ncy", "nw", "nh"}, " ", false},
    {{"cname", "difficult", "x1", "y1", "x2", "y2"}, ",", false},
    {{"fn", "cname", "id", "x1", "y1", "w", "h"}, ",", false},
    {{"iname", "classid", "nx1", "ny1", "nw", "nh"}, ";", true},
    {{"fn", "id", "cx", "cy", "w", "h", "difficult"}, " ", false},
    {{"iname", "cname", "nx2", "ny2", "ncx", "ncy"}, ",", true},
    {{"fn", "cname", "classid", "id", "x1", "y1", "w", "h"}, "\t", false},
    {{"iname", "cname", "x1", "y1", "w", "h"}, "", true},
    {{"cname", "cname", "x1", "y1", "w", "h"}, ",", false},
};

bool stores_coordinates_directly(const GtFormat& format) {
    const SpecifierMask pixels = bit(FormatSpecifier::X1) | bit(FormatSpecifier::Y1) |
                                 bit(FormatSpecifier::W) | bit(FormatSpecifier::H);
    const SpecifierMask fractions = bit(FormatSpecifier::Nx1) | bit(FormatSpecifier::Ny1) |
                                    bit(FormatSpecifier::Nw) | bit(FormatSpecifier::Nh);
    const SpecifierMask coordinates =
        format.specifier_mask & (kOrdinarySpecifiers | kNormalizedSpecifiers);
    return coordinates == pixels || coordinates == fractions;
}

// The files of one round: one for the whole media, or one per frame.
using Files = std::vector<std::string>;

// A media of four frames (the last without an image size) and one registered format, both
// chosen by the first input byte.
struct Harness {
    Harness(const std::uint8_t* data, std::size_t size, int separate_frame_count) {
        const std::uint8_t selector = size > 0 ? data[0] : 0;
        const FormatChoice& choice = kFormats[selector % std::size(kFormats)];
        merged = (selector / std::size(kFormats)) % 2 == 1;
        GtFormat format;
        format.data_fmt = choice.tokens;
        format.delimiter = choice.delimiter;
        format.classes = coco_classes_set();
        derive_format_flags(format);
        io.formats.push_back(format);
        kind = choice.images ? MediaKind::ImageFolder : MediaKind::Video;
        if (choice.images) names = {"a.jpg", "b.png", "c", "b.png"};
        sequence.resize(4);
        for (int i = 0; i < 3; ++i) {
            sequence[i].width = 640;
            sequence[i].height = 480;
        }
        const std::string content(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0),
                                  size > 0 ? size - 1 : 0);
        input = Files(merged ? 1 : separate_frame_count, content);
    }

    GtIo io{std::make_unique<SilentReporter>()};
    MediaKind kind = MediaKind::Video;
    std::vector<std::string> names;
    GtSequence sequence;
    bool merged = false;
    Files input;
};

// Loads the input, saves what loaded, loads that and saves again: every file written must load
// back (a writer refuses what its reader would not take), and the two saves must agree for
// formats that store the box as written.
template <typename Load, typename Save>
FuzzOutcome run(Harness& h, Load&& load, Save&& save) {
    FuzzOutcome outcome;
    outcome.load_result = load(h.input);
    if (outcome.load_result != kGtOk) return outcome;
    Files first(h.input.size());
    if (save(first) != kGtOk) return outcome;
    if (load(first) != kGtOk) {
        outcome.stable = false;
        return outcome;
    }
    Files second(h.input.size());
    if (stores_coordinates_directly(h.io.formats[0])) {
        outcome.stable = save(second) == kGtOk && second == first;
    }
    return outcome;
}

// Applies `each` to every file of a round; stops at the first failing one.
template <typename Each>
int for_each_file(std::size_t count, Each&& each) {
    for (std::size_t i = 0; i < count; ++i) {
        if (const int result = each(static_cast<int>(i)); result != kGtOk) return result;
    }
    return kGtOk;
}

}  // namespace

FuzzOutcome fuzz_text_loaders(const std::uint8_t* data, std::size_t size) {
    Harness h(data, size, 4);
    auto load = [&](const Files& files) {
        return for_each_file(files.size(), [&](int i) {
            std::istringstream in(files[i]);
            return h.merged ? h.io.load_text_merged(in, 0, h.kind, h.names, h.sequence)
                            : h.io.load_text_separate(in, 0, h.sequence[i]);
        });
    };
    auto save = [&](Files& files) {
        return for_each_file(files.size(), [&](int i) {
            return h.merged
                       ? h.io.save_text_merged(append_to(files[i]), 0, h.kind, h.names, h.sequence)
                       : h.io.save_text_separate(files[i], 0, i, h.sequence[i], "");
        });
    };
    return run(h, load, save);
}

FuzzOutcome fuzz_xml_loaders(const std::uint8_t* data, std::size_t size) {
    Harness h(data, size, 1);
    auto load = [&](const Files& files) {
        std::istringstream in(files[0]);
        return h.merged ? h.io.load_xml_merged(in, 0, h.kind, h.names, h.sequence)
                        : h.io.load_xml_separate(in, 0, h.sequence[0]);
    };
    auto save = [&](Files& files) {
        return h.merged ? h.io.save_xml_merged(append_to(files[0]), 0, h.kind, h.names, h.sequence,
                                               "/m/", "m", "v.avi")
                        : h.io.save_xml_separate(files[0], 0, 0, h.sequence[0], "m", "f", "/m/f");
    };
    return run(h, load, save);
}

}  // namespace velmora::testing
