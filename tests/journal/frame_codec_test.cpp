#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/frame_codec.h"

namespace velmora {
namespace {

std::string encoded(const FrameGt& frame, int index = 0) {
    std::string bytes;
    ByteWriter writer(bytes);
    encode_frame(writer, index, frame);
    writer.finish();
    return bytes;
}

// The frame `bytes` decode to; none when they are refused.
std::optional<FrameGt> decoded(std::string_view bytes) {
    ByteReader reader(bytes);
    std::uint32_t index = 0;
    FrameGt frame;
    if (!decode_frame(reader, index, frame)) return std::nullopt;
    return frame;
}

// Field by field, floats by their bits, so that -0.0 and NaN must come back as they went.
void expect_identical(const FrameGt& want, const FrameGt& got) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.depth, want.depth);
    EXPECT_EQ(got.database, want.database);
    EXPECT_EQ(got.segmented, want.segmented);
    EXPECT_EQ(got.dirty(), want.dirty());
    EXPECT_EQ(got.normalized(), want.normalized());
    ASSERT_EQ(got.count(), want.count());
    for (int i = 0; i < want.count(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        const GtBox& a = want.box(i);
        const GtBox& b = got.box(i);
        EXPECT_EQ(
            std::vector<int>({b.x, b.y, b.w, b.h, b.classid, b.id, b.difficult, b.truncated}),
            std::vector<int>({a.x, a.y, a.w, a.h, a.classid, a.id, a.difficult, a.truncated}));
        EXPECT_EQ(b.label, a.label);
        EXPECT_EQ(b.pose, a.pose);
        EXPECT_EQ(b.subcategory, a.subcategory);
        for (const auto field : {&GtBox::nx, &GtBox::ny, &GtBox::nw, &GtBox::nh})
            EXPECT_EQ(std::bit_cast<std::uint32_t>(b.*field),
                      std::bit_cast<std::uint32_t>(a.*field));
        EXPECT_EQ(b.is_new, a.is_new);
        EXPECT_EQ(b.tracker_lost, a.tracker_lost);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(got.aspect(i)),
                  std::bit_cast<std::uint64_t>(want.aspect(i)));
        EXPECT_EQ(got.tracker_slot(i), -1);
        EXPECT_FALSE(got.modified(i));
    }
}

GtBox every_field_set() {
    GtBox box;
    box.x = -17;
    box.y = std::numeric_limits<int>::max();
    box.w = 123456;
    box.h = std::numeric_limits<int>::min();
    box.label = "Fußgänger";
    box.classid = 7;
    box.id = 4242;
    box.difficult = 1;
    box.truncated = -3;
    box.nx = 0.125f;
    box.ny = -0.0f;
    box.nw = std::numeric_limits<float>::denorm_min();
    box.nh = std::numeric_limits<float>::infinity();
    box.pose = "Left";
    box.subcategory = "sedan";
    box.is_new = true;
    box.tracker_lost = true;
    return box;
}

struct FrameCase {
    const char* name;
    std::function<FrameGt()> make;
};

const std::vector<FrameCase>& frame_cases() {
    static const std::vector<FrameCase> cases = {
        {"default frame", [] { return FrameGt(); }},
        {"image facts and record texts only",
         [] {
             FrameGt frame;
             frame.width = 1920;
             frame.height = 1080;
             frame.depth = 1;
             frame.database = "KITTI";
             frame.segmented = "";
             frame.mark_dirty();
             return frame;
         }},
        {"every box field, normalized, clean",
         [] {
             FrameGt frame;
             frame.append_restored(every_field_set(), 0.75);
             frame.set_normalized(true);
             return frame;
         }},
        {"aspects no rectangle gives",
         [] {
             FrameGt frame;
             GtBox box;
             box.w = 30;
             box.h = 10;
             frame.append_restored(box, 0.0);
             frame.append_restored(box, -2.5);
             frame.append_restored(box, std::numeric_limits<double>::quiet_NaN());
             frame.append_restored(box, std::numeric_limits<double>::max());
             frame.mark_dirty();
             return frame;
         }},
        {"flags in every combination",
         [] {
             FrameGt frame;
             for (int flags = 0; flags < 4; ++flags) {
                 GtBox box;
                 box.is_new = (flags & 1) != 0;
                 box.tracker_lost = (flags & 2) != 0;
                 box.id = flags;
                 frame.append_restored(box, 1.0);
             }
             return frame;
         }},
        {"texts with separators, zero bytes and length",
         [] {
             FrameGt frame;
             GtBox box;
             box.label = std::string("a\0b,\"c\"\n", 8);
             box.pose = std::string(100000, 'p');
             box.subcategory = "\xff\xfe";
             frame.database = std::string(300, 'd');
             frame.append_restored(box, 2.0);
             return frame;
         }},
        {"boxes made by the editing operations",
         [] {
             FrameGt frame;
             frame.append_box(1, 0, 5, {1, 2, 30, 60}, "car");
             frame.append_new(2, 1, -1, {3, 4, 50, 10}, "bus", 9.0);
             frame.set_rect(0, {7, 8, 9, 10}, true);
             return frame;
         }},
    };
    return cases;
}

class FrameRoundTripTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameRoundTripTest, DecodesToTheSameFrameAndNumber) {
    const FrameGt frame = GetParam().make();
    const std::string bytes = encoded(frame, 2999);
    EXPECT_EQ(bytes.size(), encoded_frame_size(frame));

    ByteReader reader(bytes);
    std::uint32_t index = 0;
    FrameGt back;
    ASSERT_TRUE(decode_frame(reader, index, back));
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(index, 2999u);
    expect_identical(frame, back);
}

// Every prefix of a frame is refused, and refused without reading past what it was given.
TEST_P(FrameRoundTripTest, EveryPrefixIsRefused) {
    const std::string bytes = encoded(GetParam().make(), 3);
    for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 64) {
        const std::string prefix = bytes.substr(0, length);  // a copy ends where the prefix does
        EXPECT_FALSE(decoded(prefix)) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameRoundTripTest, ::testing::ValuesIn(frame_cases()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(FrameCodecTest, TrackerSlotsAndModifiedMarksAreNotKept) {
    FrameGt frame;
    frame.append_box(1, 0, 6, {1, 2, 30, 60}, "car");
    frame.set_rect(0, {2, 2, 30, 60}, false);
    ASSERT_TRUE(frame.modified(0));
    const std::optional<FrameGt> back = decoded(encoded(frame));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tracker_slot(0), -1);
    EXPECT_FALSE(back->modified(0));
    EXPECT_EQ(back->box(0), frame.box(0));
}

// Counts and lengths no bytes back are refused before anything is made room for; flag bits
// the program never writes are damage.
TEST(FrameCodecTest, RefusesCountsLengthsAndFlagsTheBytesCannotBack) {
    FrameGt frame;
    frame.append_box(1, 0, -1, {1, 2, 30, 60}, "car");
    const std::string good = encoded(frame);
    ASSERT_TRUE(decoded(good));
    const std::size_t database_length = 16;
    const std::size_t frame_flags = 16 + 4 + 7 + 4 + 1;
    const std::size_t box_count = frame_flags + 1;
    const std::size_t label_length = box_count + 4 + 16;
    const std::size_t box_flags = good.size() - 9;
    struct Damage {
        const char* what;
        std::size_t offset;
        std::string bytes;
    };
    const std::vector<Damage> damages = {
        {"database length", database_length, "\xff\xff\xff\xff"},
        {"box count", box_count, "\xff\xff\xff\x7f"},
        {"box count one too many", box_count, std::string("\x02\0\0\0", 4)},
        {"label length", label_length, "\xf0\xff\xff\xff"},
        {"frame flags", frame_flags, "\x04"},
        {"box flags", box_flags, "\x80"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = good;
        bytes.replace(damage.offset, damage.bytes.size(), damage.bytes);
        EXPECT_FALSE(decoded(bytes));
    }
}

TEST(FrameCodecTest, AutoIdCountersRoundTripInTheirOrder) {
    AutoIdTable table;
    table.assign({"person", "car", "", "Fahrrad"}, {3, 0, -1, std::numeric_limits<int>::max()});
    std::string bytes;
    ByteWriter writer(bytes);
    encode_auto_ids(writer, table);
    writer.finish();
    ByteReader reader(bytes);
    AutoIdTable decoded;
    ASSERT_TRUE(decode_auto_ids(reader, decoded));
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(decoded, table);
}

TEST(FrameCodecTest, AutoIdCountersNamingALabelTwiceAreRefused) {
    std::string bytes;
    ByteWriter writer(bytes);
    writer.u32(2);
    for (int i = 0; i < 2; ++i) {
        writer.string("car");
        writer.i32(i);
    }
    writer.finish();
    ByteReader reader(bytes);
    AutoIdTable decoded;
    EXPECT_FALSE(decode_auto_ids(reader, decoded));
}

}  // namespace
}  // namespace velmora
