#include "journal/journal_record.h"

#include <utility>

#include "journal/byte_reader.h"
#include "journal/byte_writer.h"
#include "journal/crc32.h"
#include "journal/edit_kind_code.h"
#include "journal/frame_codec.h"

namespace velmora {

namespace {

constexpr std::uint8_t kBaseUnsaved = 1;

std::int64_t milliseconds(JournalClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The time a record holds; none when the clock cannot hold it (damage).
std::optional<JournalClock::time_point> time_of(std::int64_t milliseconds) {
    constexpr std::int64_t kLimit =
        std::chrono::duration_cast<std::chrono::milliseconds>(JournalClock::duration::max())
            .count();
    if (milliseconds > kLimit || milliseconds < -kLimit) return std::nullopt;
    return JournalClock::time_point(std::chrono::duration_cast<JournalClock::duration>(
        std::chrono::milliseconds(milliseconds)));
}

// Writes the framing around a payload: the head when made, the length and a blank check at
// finish().
class RecordBuilder {
  public:
    RecordBuilder(std::string& out, RecordType type, std::size_t payload_estimate)
        : writer_(out, 0) {
        writer_.reserve(kRecordHeadBytes + payload_estimate + kRecordTailBytes);
        writer_.bytes(kRecordMagic);
        writer_.u32(0);
        writer_.u8(static_cast<std::uint8_t>(type));
    }
    ByteWriter& payload() { return writer_; }
    void finish() {
        const std::size_t length = writer_.size() - kRecordHeadBytes;
        writer_.patch_u32(kRecordMagic.size(), static_cast<std::uint32_t>(length));
        writer_.u32(0);
        writer_.finish();
    }

  private:
    ByteWriter writer_;
};

constexpr std::size_t kTimeBytes = 8;

// Frames listed in ascending order below `frame_count`, each read into a default frame.
bool decode_frames(ByteReader& reader, std::uint32_t frame_count,
                   std::vector<FrameVersion>& frames) {
    const std::uint32_t count = reader.u32();
    if (count > frame_count || count > reader.remaining() / kMinEncodedFrameBytes) reader.fail();
    if (!reader.ok()) return false;
    frames.reserve(count);
    std::int64_t previous = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t index = 0;
        FrameVersion version;
        if (!decode_frame(reader, index, version.gt)) return false;
        if (index >= frame_count || static_cast<std::int64_t>(index) <= previous) {
            reader.fail();
            return false;
        }
        previous = index;
        version.frame = static_cast<int>(index);
        frames.push_back(std::move(version));
    }
    return true;
}

}  // namespace

void seal_record(char* record, std::size_t size) {
    const std::size_t checked = size - kRecordHeadBytes - kRecordTailBytes + 1;
    const std::uint32_t crc = crc32(std::string_view(record + kRecordHeadBytes - 1, checked));
    ByteWriter::put(record + size - kRecordTailBytes, crc);
}

void encode_base_record(std::string& out, const AnnotationDocument& document,
                        JournalClock::time_point time) {
    const GtSequence& sequence = document.sequence();
    const FrameGt blank;
    std::vector<int> kept;
    std::size_t estimate = kTimeBytes + 64;
    for (int i = 0; i < sequence.size(); ++i) {
        if (sequence[i] == blank) continue;
        kept.push_back(i);
        estimate += encoded_frame_size(sequence[i]);
    }
    RecordBuilder record(out, RecordType::Base, estimate);
    ByteWriter& payload = record.payload();
    payload.i64(milliseconds(time));
    payload.u8(document.unsaved() ? kBaseUnsaved : 0);
    encode_auto_ids(payload, document.auto_ids());
    payload.u32(static_cast<std::uint32_t>(kept.size()));
    for (const int frame : kept)
        encode_frame(payload, frame, sequence[frame]);
    record.finish();
}

void encode_edit_record(std::string& out, EditKind kind, int edit_frame,
                        JournalClock::time_point time, const GtSequence& sequence,
                        const std::vector<int>& frames, const AutoIdTable* auto_ids) {
    // The frames claim their room as they are encoded: no walk over them to size the record.
    RecordBuilder record(out, RecordType::Edit, kTimeBytes + 16);
    ByteWriter& payload = record.payload();
    payload.i64(milliseconds(time));
    payload.u8(edit_kind_code(kind));
    payload.u32(static_cast<std::uint32_t>(edit_frame));
    payload.u8(auto_ids != nullptr ? 1 : 0);
    if (auto_ids != nullptr) encode_auto_ids(payload, *auto_ids);
    payload.u32(static_cast<std::uint32_t>(frames.size()));
    for (const int frame : frames)
        encode_frame(payload, frame, sequence[frame]);
    record.finish();
}

void encode_step_record(std::string& out, HistoryStep step, int edit_frame,
                        JournalClock::time_point time) {
    RecordBuilder record(out, step == HistoryStep::Undo ? RecordType::Undo : RecordType::Redo,
                         kTimeBytes + 4);
    record.payload().i64(milliseconds(time));
    record.payload().u32(static_cast<std::uint32_t>(edit_frame));
    record.finish();
}

std::optional<BaseRecord> decode_base_record(std::string_view payload, std::uint32_t frame_count) {
    ByteReader reader(payload);
    BaseRecord base;
    const std::optional<JournalClock::time_point> time = time_of(reader.i64());
    const std::uint8_t flags = reader.u8();
    if (!time || (flags & ~kBaseUnsaved) != 0) reader.fail();
    base.time = time.value_or(JournalClock::time_point());
    base.unsaved = (flags & kBaseUnsaved) != 0;
    if (!decode_auto_ids(reader, base.auto_ids)) return std::nullopt;
    if (!decode_frames(reader, frame_count, base.frames) || !reader.at_end()) return std::nullopt;
    return base;
}

std::optional<EditRecord> decode_edit_record(std::string_view payload, std::uint32_t frame_count) {
    ByteReader reader(payload);
    EditRecord edit;
    const std::optional<JournalClock::time_point> time = time_of(reader.i64());
    const std::optional<EditKind> kind = edit_kind_from_code(reader.u8());
    const std::uint32_t edit_frame = reader.u32();
    const std::uint8_t has_auto_ids = reader.u8();
    if (!time || !kind || edit_frame >= frame_count || has_auto_ids > 1 || !reader.ok())
        return std::nullopt;
    edit.time = *time;
    edit.kind = *kind;
    edit.frame = static_cast<int>(edit_frame);
    if (has_auto_ids == 1) {
        edit.auto_ids.emplace();
        if (!decode_auto_ids(reader, *edit.auto_ids)) return std::nullopt;
    }
    if (!decode_frames(reader, frame_count, edit.frames) || !reader.at_end()) return std::nullopt;
    return edit;
}

std::optional<StepRecord> decode_step_record(RecordType type, std::string_view payload,
                                             std::uint32_t frame_count) {
    if (type != RecordType::Undo && type != RecordType::Redo) return std::nullopt;
    ByteReader reader(payload);
    StepRecord step;
    step.step = type == RecordType::Undo ? HistoryStep::Undo : HistoryStep::Redo;
    const std::optional<JournalClock::time_point> time = time_of(reader.i64());
    const std::uint32_t edit_frame = reader.u32();
    if (!time || !reader.at_end() || edit_frame >= frame_count) return std::nullopt;
    step.time = *time;
    step.frame = static_cast<int>(edit_frame);
    return step;
}

}  // namespace velmora
