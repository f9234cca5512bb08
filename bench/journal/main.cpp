// What the edit journal costs the user and what recovering from it takes.
//
// RESULT journal_overhead  Time of 1,000 edits with the journal following the document over
//                          the time of the same 1,000 edits without it, in the same run; each
//                          edit moves one box of a 50-box frame of a 3,000-frame video, as a
//                          drag does. Each round loads the video's ground truth again, which
//                          restarts the journal as GT Load does; one journal follows the
//                          document through all rounds, as one follows an opened media. Only
//                          the editing thread is timed: the journal's writer thread writes
//                          after the burst. Fastest of the rounds each way.
// RESULT edits_us          One such edit without the journal, microseconds (the baseline).
// RESULT journal_edit_us   The same edit with the journal on.
// RESULT replay_ms         Reading a journal of 10,000 such edits and replaying it into the
//                          opened video's document. Fastest of the rounds.
// RESULT journal_mb        Size of that journal.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "support/timing.h"

namespace {

namespace fs = std::filesystem;
using velmora::bench::Clock;

constexpr int kFrameCount = 3000;
constexpr int kEditedFrame = 1234;
constexpr int kBoxesOnEditedFrame = 50;
constexpr int kEdits = 1000;
constexpr int kRounds = 15;
constexpr int kReplayEdits = 10000;
constexpr int kReplayRounds = 5;
const velmora::MediaIdentity kMedia{"/media/bench/clip.avi", 123456789};

// An opened 640 x 480 video whose frame kEditedFrame holds 50 boxes and every tenth frame 20,
// as loaded ground truth.
void load_video(velmora::AnnotationDocument& document) {
    velmora::DocumentReload reload(document);
    velmora::GtSequence& sequence = reload.sequence();
    sequence.clear();
    sequence.resize(kFrameCount);
    for (int frame = 0; frame < kFrameCount; ++frame) {
        velmora::FrameGt& gt = sequence[frame];
        gt.width = 640;
        gt.height = 480;
        gt.depth = 3;
        const int boxes = frame == kEditedFrame ? kBoxesOnEditedFrame : frame % 10 == 0 ? 20 : 0;
        for (int i = 0; i < boxes; ++i)
            gt.append_box(i, 0, -1, {(i % 10) * 60, (i / 10) * 90, 40, 80}, "pedestrian");
        gt.mark_clean();
    }
    reload.auto_ids().rebuild(sequence);
}

void move_box(velmora::AnnotationDocument& document, int edit) {
    velmora::DocumentEdit move(document, velmora::EditKind::MoveBox, kEditedFrame);
    const int box = edit % kBoxesOnEditedFrame;
    move.frame(kEditedFrame)
        .set_rect(box, {(box % 10) * 60 + 1 + edit % 17, (box / 10) * 90, 40, 80}, false);
}

double time_edits(velmora::AnnotationDocument& document) {
    const Clock::time_point start = Clock::now();
    for (int edit = 0; edit < kEdits; ++edit)
        move_box(document, edit);
    return velmora::bench::ms_since(start);
}

bool same_content(const velmora::AnnotationDocument& a, const velmora::AnnotationDocument& b) {
    if (a.sequence().size() != b.sequence().size() || !(a.auto_ids() == b.auto_ids())) return false;
    for (int frame = 0; frame < a.sequence().size(); ++frame) {
        if (!(a.sequence()[frame].boxes() == b.sequence()[frame].boxes())) return false;
    }
    return true;
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-bench-journal-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path file = root / "clip.avi.journal";

    std::vector<double> without_ms;
    std::vector<double> with_ms;
    {
        velmora::AnnotationDocument plain;
        velmora::AnnotationDocument journaled;
        load_video(journaled);
        velmora::EditJournal journal(journaled, file, kMedia);
        for (int round = 0; round < kRounds; ++round) {
            load_video(plain);
            without_ms.push_back(time_edits(plain));

            load_video(journaled);
            journal.flush();  // the new base is on the disk before the timing starts
            with_ms.push_back(time_edits(journaled));
            journal.flush();
            if (!journal.recording() || journaled.history_edits() != kEdits ||
                velmora::read_journal(file).journal->records != kEdits) {
                std::fprintf(stderr, "the journal stopped or lost edits\n");
                return 1;
            }
        }
    }

    // A journal of 10,000 edits, left as a session that died would leave it.
    velmora::AnnotationDocument session;
    load_video(session);
    {
        velmora::EditJournal journal(session, file, kMedia);
        for (int edit = 0; edit < kReplayEdits; ++edit)
            move_box(session, edit);
    }
    const double journal_mb = static_cast<double>(fs::file_size(file)) / (1 << 20);
    std::vector<double> replay_ms;
    for (int round = 0; round < kReplayRounds; ++round) {
        velmora::AnnotationDocument opened;
        {
            velmora::DocumentReload reload(opened);
            reload.sequence().resize(kFrameCount);
        }
        const Clock::time_point start = Clock::now();
        const velmora::JournalRead read = velmora::read_journal(file);
        if (!read.journal || read.journal->records != kReplayEdits) {
            std::fprintf(stderr, "the journal does not read back: %s\n", read.error.c_str());
            return 1;
        }
        const velmora::JournalReplay replay = velmora::replay_journal(*read.journal, opened);
        replay_ms.push_back(velmora::bench::ms_since(start));
        if (!replay.ok || !same_content(session, opened)) {
            std::fprintf(stderr, "the replay does not give the session's content: %s\n",
                         replay.error.c_str());
            return 1;
        }
    }
    fs::remove_all(root);

    const double without = velmora::bench::fastest(without_ms);
    const double with = velmora::bench::fastest(with_ms);
    std::printf("RESULT journal_overhead=%.3f\n", with / without);
    std::printf("RESULT edits_us=%.2f\n", 1000.0 * without / kEdits);
    std::printf("RESULT journal_edit_us=%.2f\n", 1000.0 * with / kEdits);
    std::printf("RESULT replay_ms=%.1f\n", velmora::bench::fastest(replay_ms));
    std::printf("RESULT journal_mb=%.2f\n", journal_mb);
    return 0;
}
