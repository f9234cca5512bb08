#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "journal/byte_reader.h"
#include "journal/crc32.h"
#include "journal/edit_kind_code.h"
#include "journal/frame_codec.h"
#include "journal/journal_header.h"
#include "journal/journal_record.h"
#include "journal_test_support.h"

namespace velmora {
namespace {

using testing::without_marks;

const JournalClock::time_point kTime =
    JournalClock::time_point(std::chrono::milliseconds(1700000000123));

// A record as the writer thread completes it.
template <typename Encode>
std::string sealed(Encode encode) {
    std::string record;
    encode(record);
    seal_record(record.data(), record.size());
    return record;
}

// The payload of a whole record, after checking its framing.
std::string payload_of(const std::string& record, RecordType type) {
    EXPECT_EQ(record.substr(0, 4), kRecordMagic);
    ByteReader reader(record);
    reader.bytes(4);
    const std::uint32_t length = reader.u32();
    EXPECT_EQ(reader.u8(), static_cast<std::uint8_t>(type));
    EXPECT_EQ(record.size(), kRecordHeadBytes + length + kRecordTailBytes);
    const std::string payload = record.substr(kRecordHeadBytes, length);
    ByteReader tail(std::string_view(record).substr(kRecordHeadBytes + length));
    EXPECT_EQ(tail.u32(), crc32(std::string_view(record).substr(kRecordHeadBytes - 1, 1 + length)));
    return payload;
}

TEST(JournalRecordTest, BaseKeepsEveryFrameThatIsNotBlankAndTheCounters) {
    AnnotationDocument document;
    testing::load_annotated(document, 6);
    {
        DocumentReload reload(document);
        reload.sequence()[4].width = 320;  // image facts alone
        reload.sequence()[5].database = "VOC2012";
        reload.sequence()[5].mark_dirty();
        reload.sequence()[0].width = -1;  // blank again
        reload.sequence()[0].height = -1;
        reload.sequence()[0].depth = -1;
    }
    ASSERT_TRUE(document.unsaved());
    const std::string record =
        sealed([&](std::string& out) { encode_base_record(out, document, kTime); });
    const auto base = decode_base_record(payload_of(record, RecordType::Base), 6);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->time, kTime);
    EXPECT_TRUE(base->unsaved);
    EXPECT_EQ(base->auto_ids, document.auto_ids());
    std::vector<int> numbers;
    for (const FrameVersion& version : base->frames) {
        numbers.push_back(version.frame);
        EXPECT_EQ(version.gt, document.sequence()[version.frame]) << version.frame;
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(decode_base_record(payload_of(record, RecordType::Base), 5))
        << "a frame past the media's end";
}

TEST(JournalRecordTest, EditKeepsTheChangedFramesAfterTheEditAndTheCountersWhenGiven) {
    AnnotationDocument document;
    testing::load_annotated(document, 4);
    testing::add_box(document, 3, 9);
    const GtSequence& sequence = document.sequence();
    for (const bool with_counters : {false, true}) {
        SCOPED_TRACE(with_counters ? "with counters" : "without counters");
        const std::string record = sealed([&](std::string& out) {
            encode_edit_record(out, EditKind::TrackingPass, 2, kTime, sequence, {1, 3},
                               with_counters ? &document.auto_ids() : nullptr);
        });
        const auto edit = decode_edit_record(payload_of(record, RecordType::Edit), 4);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->time, kTime);
        EXPECT_EQ(edit->kind, EditKind::TrackingPass);
        EXPECT_EQ(edit->frame, 2);
        ASSERT_EQ(edit->frames.size(), 2u);
        EXPECT_EQ(edit->frames[0].frame, 1);
        EXPECT_EQ(edit->frames[0].gt, sequence[1]);
        EXPECT_EQ(edit->frames[1].frame, 3);
        EXPECT_EQ(without_marks(edit->frames[1].gt), without_marks(sequence[3]));
        EXPECT_EQ(edit->auto_ids.has_value(), with_counters);
        if (with_counters) {
            EXPECT_EQ(*edit->auto_ids, document.auto_ids());
        }
    }
}

TEST(JournalRecordTest, StepsKeepTheirDirectionTimeAndFrame) {
    for (const HistoryStep direction : {HistoryStep::Undo, HistoryStep::Redo}) {
        const RecordType type =
            direction == HistoryStep::Undo ? RecordType::Undo : RecordType::Redo;
        const std::string record =
            sealed([&](std::string& out) { encode_step_record(out, direction, 41, kTime); });
        const auto step = decode_step_record(type, payload_of(record, type), 42);
        ASSERT_TRUE(step);
        EXPECT_EQ(step->step, direction);
        EXPECT_EQ(step->time, kTime);
        EXPECT_EQ(step->frame, 41);
        EXPECT_FALSE(decode_step_record(type, payload_of(record, type), 41));
    }
}

TEST(JournalRecordTest, EveryEditKindHasItsOwnLastingCode) {
    const std::vector<std::pair<EditKind, int>> codes = {
        {EditKind::AddBox, 1},           {EditKind::MoveBox, 2},    {EditKind::DeleteBoxes, 3},
        {EditKind::DeleteTrajectory, 4}, {EditKind::Relabel, 5},    {EditKind::TrackingPass, 6},
        {EditKind::Interpolation, 7},    {EditKind::ClearRange, 8}, {EditKind::RenumberIds, 9},
    };
    for (const auto& [kind, code] : codes) {
        EXPECT_EQ(edit_kind_code(kind), code) << edit_kind_name(kind);
        EXPECT_EQ(edit_kind_from_code(static_cast<std::uint8_t>(code)), kind);
    }
    EXPECT_FALSE(edit_kind_from_code(0));
    EXPECT_FALSE(edit_kind_from_code(10));
}

// Hand-made payloads the writer never produces: frames out of order, twice, past the end, an
// unknown kind, bytes after the end.
TEST(JournalRecordTest, EditPayloadsTheWriterNeverMakesAreRefused) {
    const auto payload = [](std::uint8_t kind, std::uint32_t edit_frame,
                            const std::vector<std::uint32_t>& frames, const std::string& extra) {
        std::string bytes;
        ByteWriter writer(bytes);
        writer.i64(0);
        writer.u8(kind);
        writer.u32(edit_frame);
        writer.u8(0);
        writer.u32(static_cast<std::uint32_t>(frames.size()));
        for (const std::uint32_t frame : frames) {
            FrameGt gt;
            encode_frame(writer, static_cast<int>(frame), gt);
        }
        writer.finish();
        bytes += extra;
        return bytes;
    };
    ASSERT_TRUE(decode_edit_record(payload(2, 0, {1, 3}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(2, 0, {3, 1}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(2, 0, {1, 1}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(2, 0, {1, 4}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(2, 4, {1}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(0, 0, {1}, ""), 4));
    EXPECT_FALSE(decode_edit_record(payload(2, 0, {1}, "x"), 4));
}

TEST(JournalHeaderTest, RoundTripsAndSaysWhyBytesAreNoHeader) {
    JournalHeader header;
    header.media_path = "/data/clips/vtest.avi";
    header.media_size = 0x1234567890ull;
    header.frame_count = 795;
    header.first_frame = 0x0102;
    const std::string bytes = encode_journal_header(header) + "VREC...";
    const DecodedHeader decoded = decode_journal_header(bytes);
    ASSERT_TRUE(decoded.header);
    EXPECT_EQ(*decoded.header, header);
    EXPECT_EQ(bytes.substr(decoded.length), "VREC...");

    std::string other_version = bytes;
    other_version[8] = 2;
    EXPECT_EQ(decode_journal_header(other_version).error, "written by another version (2)");
    EXPECT_EQ(decode_journal_header("PK\3\4 not a journal at all").error, "not an edit journal");
    std::string damaged = bytes;
    damaged[20] ^= 1;
    EXPECT_EQ(decode_journal_header(damaged).error, "damaged header");
    const DecodedHeader cut = decode_journal_header(bytes.substr(0, 20));
    EXPECT_FALSE(cut.header);
    EXPECT_EQ(cut.needed, decoded.length);
}

}  // namespace
}  // namespace velmora
