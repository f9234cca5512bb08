#include "journal/frame_codec.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace velmora {

namespace {

constexpr std::uint8_t kFrameDirty = 1;
constexpr std::uint8_t kFrameNormalized = 2;
constexpr std::uint8_t kBoxNew = 1;
constexpr std::uint8_t kBoxTrackerLost = 2;

constexpr std::size_t kStringPrefix = 4;
// The smallest box: every string empty.
constexpr std::size_t kBoxFixedBytes = 4 * 4 + 4 * 4 + 4 * 4 + 3 * kStringPrefix + 1 + 8;
constexpr std::size_t kAutoIdFixedBytes = kStringPrefix + 4;

void encode_box(ByteCursor& out, const GtBox& box, double aspect) {
    out.i32(box.x);
    out.i32(box.y);
    out.i32(box.w);
    out.i32(box.h);
    out.string(box.label);
    out.i32(box.classid);
    out.i32(box.id);
    out.i32(box.difficult);
    out.i32(box.truncated);
    out.f32(box.nx);
    out.f32(box.ny);
    out.f32(box.nw);
    out.f32(box.nh);
    out.string(box.pose);
    out.string(box.subcategory);
    out.u8((box.is_new ? kBoxNew : 0) | (box.tracker_lost ? kBoxTrackerLost : 0));
    out.f64(aspect);
}

bool decode_box(ByteReader& reader, GtBox& box, double& aspect) {
    box.x = reader.i32();
    box.y = reader.i32();
    box.w = reader.i32();
    box.h = reader.i32();
    box.label = reader.string();
    box.classid = reader.i32();
    box.id = reader.i32();
    box.difficult = reader.i32();
    box.truncated = reader.i32();
    box.nx = reader.f32();
    box.ny = reader.f32();
    box.nw = reader.f32();
    box.nh = reader.f32();
    box.pose = reader.string();
    box.subcategory = reader.string();
    const std::uint8_t flags = reader.u8();
    if ((flags & ~(kBoxNew | kBoxTrackerLost)) != 0) reader.fail();
    box.is_new = (flags & kBoxNew) != 0;
    box.tracker_lost = (flags & kBoxTrackerLost) != 0;
    aspect = reader.f64();
    return reader.ok();
}

}  // namespace

std::size_t encoded_frame_size(const FrameGt& frame) {
    std::size_t bytes = kMinEncodedFrameBytes + frame.database.size() + frame.segmented.size();
    for (const GtBox& box : frame.boxes())
        bytes += kBoxFixedBytes + box.label.size() + box.pose.size() + box.subcategory.size();
    return bytes;
}

void encode_frame(ByteWriter& writer, int index, const FrameGt& frame) {
    // Sized once and written without checks: a record is made on the editing thread.
    ByteCursor out(writer.claim(encoded_frame_size(frame)));
    out.u32(static_cast<std::uint32_t>(index));
    out.i32(frame.width);
    out.i32(frame.height);
    out.i32(frame.depth);
    out.string(frame.database);
    out.string(frame.segmented);
    out.u8((frame.dirty() ? kFrameDirty : 0) | (frame.normalized() ? kFrameNormalized : 0));
    out.u32(static_cast<std::uint32_t>(frame.count()));
    const std::vector<GtBox>& boxes = frame.boxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        encode_box(out, boxes[i], frame.aspect(static_cast<int>(i)));
}

bool decode_frame(ByteReader& reader, std::uint32_t& index, FrameGt& frame) {
    index = reader.u32();
    frame.width = reader.i32();
    frame.height = reader.i32();
    frame.depth = reader.i32();
    frame.database = reader.string();
    frame.segmented = reader.string();
    const std::uint8_t flags = reader.u8();
    if ((flags & ~(kFrameDirty | kFrameNormalized)) != 0) reader.fail();
    const std::uint32_t count = reader.u32();
    // Every box takes bytes: a count the bytes left cannot hold is damage, found before any
    // room is made for it.
    if (count > reader.remaining() / kBoxFixedBytes) reader.fail();
    if (!reader.ok()) return false;
    frame.reserve(static_cast<int>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        GtBox box;
        double aspect = 0.0;
        if (!decode_box(reader, box, aspect)) return false;
        frame.append_restored(std::move(box), aspect);
    }
    if ((flags & kFrameDirty) != 0) frame.mark_dirty();
    frame.set_normalized((flags & kFrameNormalized) != 0);
    return true;
}

void encode_auto_ids(ByteWriter& writer, const AutoIdTable& auto_ids) {
    writer.u32(static_cast<std::uint32_t>(auto_ids.labels().size()));
    for (std::size_t i = 0; i < auto_ids.labels().size(); ++i) {
        writer.string(auto_ids.labels()[i]);
        writer.i32(auto_ids.counters()[i]);
    }
}

bool decode_auto_ids(ByteReader& reader, AutoIdTable& auto_ids) {
    const std::uint32_t count = reader.u32();
    if (count > reader.remaining() / kAutoIdFixedBytes) reader.fail();
    if (!reader.ok()) return false;
    std::vector<std::string> labels;
    std::vector<int> counters;
    labels.reserve(count);
    counters.reserve(count);
    std::unordered_set<std::string_view> seen;
    for (std::uint32_t i = 0; i < count && reader.ok(); ++i) {
        labels.push_back(reader.string());
        counters.push_back(reader.i32());
    }
    for (const std::string& label : labels) {
        if (!seen.insert(label).second) reader.fail();
    }
    if (!reader.ok()) return false;
    auto_ids.assign(std::move(labels), std::move(counters));
    return true;
}

}  // namespace velmora
