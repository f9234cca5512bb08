#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotation/annotation_document.h"
#include "annotation/document_listener.h"
#include "annotation/edit_command.h"
#include "journal/journal_format.h"

namespace velmora {

// The records of an edit journal, as the program writes them and as a reader gets them back.
// Payloads (after the type byte of the framing):
//
//   base := time:i64 flags:u8 (1 unsaved) auto_ids frame_count:u32 frame[frame_count]
//           (every frame that differs from a default frame, ascending)
//   edit := time:i64 kind:u8 edit_frame:u32 has_auto_ids:u8 [auto_ids]
//           frame_count:u32 frame[frame_count] (the frames the edit changed, ascending, as
//           they are after it; the AutoID counters after it when it changed them)
//   undo, redo := time:i64 edit_frame:u32 (the frame of the edit the step took back or made)
//
// Times are milliseconds since 1970 (UTC). Frame and AutoID encodings are in frame_codec.h.

using JournalClock = std::chrono::system_clock;

struct BaseRecord {
    JournalClock::time_point time;
    // The content matched no saved file when the history started from it.
    bool unsaved = false;
    AutoIdTable auto_ids;
    std::vector<FrameVersion> frames;
};

struct EditRecord {
    JournalClock::time_point time;
    EditKind kind = EditKind::AddBox;
    int frame = 0;
    std::optional<AutoIdTable> auto_ids;
    std::vector<FrameVersion> frames;
};

struct StepRecord {
    JournalClock::time_point time;
    HistoryStep step = HistoryStep::Undo;
    int frame = 0;
};

// Whole records, which replace what `out` held: framing included, the check left as zeros for
// seal_record(), which the journal's writer thread calls so that the editing thread does not
// spend its time on it.
void encode_base_record(std::string& out, const AnnotationDocument& document,
                        JournalClock::time_point time);
// The edit that changed `frames` of `sequence` (its state after the edit), with `auto_ids`
// (the counters after it) when it changed them.
void encode_edit_record(std::string& out, EditKind kind, int edit_frame,
                        JournalClock::time_point time, const GtSequence& sequence,
                        const std::vector<int>& frames, const AutoIdTable* auto_ids);
void encode_step_record(std::string& out, HistoryStep step, int edit_frame,
                        JournalClock::time_point time);
// Fills in the check of the record that `record` points at, `size` bytes long.
void seal_record(char* record, std::size_t size);

// The records a payload holds; none when it is damaged or names a frame at or past
// `frame_count`.
std::optional<BaseRecord> decode_base_record(std::string_view payload, std::uint32_t frame_count);
std::optional<EditRecord> decode_edit_record(std::string_view payload, std::uint32_t frame_count);
std::optional<StepRecord> decode_step_record(RecordType type, std::string_view payload,
                                             std::uint32_t frame_count);

}  // namespace velmora
