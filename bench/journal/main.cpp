// What the edit journal costs the user and what recovering from it takes.
//
// RESULT journal_overhead  Time of 1,000 edits made the way the user makes them with the
//                          workspace's own journal on, over the same 1,000 edits with it off,
//                          in the same run. Each edit is a Shift+drag that moves one box of a
//                          50-box frame of an opened 3,000-frame video: press, move and release
//                          handed to the view worker's pointer handling, which commits the
//                          edit, refreshes the title and redraws the frame. The worker's rounds
//                          run on this thread, as the tests run them, so that a thread's
//                          wake-up is not timed. The journal is switched on and off every 100
//                          edits, so that a drift of the machine's speed falls on both ways
//                          alike; each block of 100 loads the ground truth again first (which
//                          restarts the journal, as GT Load does) and waits for the journal's
//                          base to be on the disk. Fastest of 3 rounds each way.
// RESULT user_edit_us      One such edit without the journal, microseconds (the baseline).
// RESULT user_journal_edit_us  The same edit with the journal on.
// RESULT journal_document_overhead  The same ratio for the document's bare edits: 1,000
//                          DocumentEdit moves of one box of that frame, with an EditJournal
//                          following the document and without; only the editing thread is
//                          timed (the journal's writer writes after the burst).
// RESULT edits_us          One bare edit without the journal, microseconds.
// RESULT journal_edit_us   The same bare edit with the journal on.
// RESULT replay_ms         Reading a journal of 10,000 such edits and replaying it into the
//                          opened video's document. Fastest of the rounds.
// RESULT journal_mb        Size of that journal.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "annotation/document_edit.h"
#include "app/media_journal.h"
#include "app/panel_commands.h"
#include "app/workspace.h"
#include "journal/edit_journal.h"
#include "journal/journal_replay.h"
#include "journal/parsed_journal.h"
#include "platform/control_id.h"
#include "platform/image_window.h"
#include "platform/key_codes.h"
#include "support/headless_platform.h"
#include "support/scene_video.h"
#include "support/timing.h"
#include "view/frame_navigation.h"

namespace {

namespace fs = std::filesystem;
using velmora::bench::Clock;

constexpr int kFrameCount = 3000;
constexpr int kEditedFrame = 1234;
constexpr int kBoxesOnEditedFrame = 50;
constexpr int kEdits = 1000;
constexpr int kRounds = 15;
constexpr int kUserRounds = 3;
// The journal is switched on and off every so many edits, so that a drift of the machine's
// speed during a round falls on both ways alike.
constexpr int kBlockEdits = 100;
constexpr int kReplayEdits = 10000;
constexpr int kReplayRounds = 5;
const velmora::MediaIdentity kMedia{"/media/bench/clip.avi", 123456789};

velmora::BoxRect grid_box(int box) {
    return {(box % 10) * 60, (box / 10) * 90, 40, 80};
}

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
            gt.append_box(i, 0, -1, grid_box(i), "pedestrian");
        gt.mark_clean();
    }
    reload.auto_ids().rebuild(sequence);
}

void move_box(velmora::AnnotationDocument& document, int edit) {
    velmora::DocumentEdit move(document, velmora::EditKind::MoveBox, kEditedFrame);
    const int box = edit % kBoxesOnEditedFrame;
    const velmora::BoxRect home = grid_box(box);
    move.frame(kEditedFrame).set_rect(box, {home.x + 1 + edit % 17, home.y, 40, 80}, false);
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

void serve(velmora::Workspace& ws) {
    while (ws.worker.serve_next_request()) {
    }
}

// One Shift+drag of a box by a few pixels, back and forth, as the image window hands the
// pointer to the worker.
void shift_drag(velmora::Workspace& ws, int edit) {
    const int box = edit % kBoxesOnEditedFrame;
    const velmora::GtBox& now = ws.document.sequence()[kEditedFrame].box(box);
    const int dx = now.x == grid_box(box).x ? 3 : -3;
    const int x = now.x + now.w / 2;
    const int y = now.y + now.h / 2;
    ws.worker.on_pointer(velmora::pointer::kLeftDown, x, y, 0);
    serve(ws);
    ws.worker.on_pointer(velmora::pointer::kMove, x + dx, y, 0);
    serve(ws);
    ws.worker.on_pointer(velmora::pointer::kLeftUp, x + dx, y, 0);
    serve(ws);
}

// The time of kBlockEdits Shift+drags from edit `first` on, after the ground truth was loaded
// again; negative when an edit did not happen.
double time_user_edits(velmora::Workspace& ws, int first) {
    load_video(ws.document);
    if (ws.journal) ws.journal->flush();
    const Clock::time_point start = Clock::now();
    for (int edit = first; edit < first + kBlockEdits; ++edit)
        shift_drag(ws, edit);
    const double ms = velmora::bench::ms_since(start);
    if (ws.document.history_edits() != kBlockEdits) return -1;
    if (ws.journal) {
        ws.journal->flush();
        const velmora::JournalRead read = velmora::read_journal(ws.journal->file());
        if (!ws.journal->recording() || !read.journal || read.journal->records != kBlockEdits)
            return -1;
    }
    return ms;
}

// Times kEdits Shift+drags each way, in blocks with and without the workspace's journal;
// false when an edit was lost.
bool time_user_round(velmora::Workspace& ws, double& without_ms, double& with_ms) {
    without_ms = 0;
    with_ms = 0;
    for (int first = 0; first < kEdits; first += kBlockEdits) {
        velmora::close_media_journal(ws);
        const double without = time_user_edits(ws, first);
        velmora::open_media_journal(ws);
        const double with = ws.journal ? time_user_edits(ws, first) : -1;
        if (without < 0 || with < 0) return false;
        without_ms += without;
        with_ms += with;
    }
    return true;
}

}  // namespace

int main() {
    const fs::path root =
        fs::temp_directory_path() / ("velmora-bench-journal-" + std::to_string(getpid()));
    fs::create_directories(root);
    const fs::path file = root / "clip.avi.journal";

    // Edits as the user makes them, through the workspace with its journal.
    std::vector<double> user_without_ms;
    std::vector<double> user_with_ms;
    {
        const std::string video = (root / "clip.avi").string();
        if (!velmora::bench::write_scene_video(video, "MJPG", kFrameCount, {640, 480})) {
            std::fprintf(stderr, "cannot write the video\n");
            return 1;
        }
        velmora::bench::HeadlessPlatform platform;
        velmora::Workspace ws(platform);
        platform.media_path = video;
        platform.held_keys.insert(velmora::keys::kShift);
        velmora::run_panel_command(ws, velmora::kOpenVideo);
        if (!ws.media.open || ws.document.sequence().size() != kFrameCount || !ws.journal) {
            std::fprintf(stderr, "cannot open the video with its journal\n");
            return 1;
        }
        ws.worker.stop_worker();
        load_video(ws.document);
        velmora::load_frame(ws, kEditedFrame, false);
        for (int round = 0; round < kUserRounds; ++round) {
            double without = 0;
            double with = 0;
            if (!time_user_round(ws, without, with)) {
                std::fprintf(stderr, "an edit was lost: the drags did not all move a box\n");
                return 1;
            }
            user_without_ms.push_back(without);
            user_with_ms.push_back(with);
        }
        velmora::close_media_journal(ws);
    }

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

    const double user_without = velmora::bench::fastest(user_without_ms);
    const double user_with = velmora::bench::fastest(user_with_ms);
    const double without = velmora::bench::fastest(without_ms);
    const double with = velmora::bench::fastest(with_ms);
    std::printf("RESULT journal_overhead=%.3f\n", user_with / user_without);
    std::printf("RESULT user_edit_us=%.1f\n", 1000.0 * user_without / kEdits);
    std::printf("RESULT user_journal_edit_us=%.1f\n", 1000.0 * user_with / kEdits);
    std::printf("RESULT journal_document_overhead=%.3f\n", with / without);
    std::printf("RESULT edits_us=%.2f\n", 1000.0 * without / kEdits);
    std::printf("RESULT journal_edit_us=%.2f\n", 1000.0 * with / kEdits);
    std::printf("RESULT replay_ms=%.1f\n", velmora::bench::fastest(replay_ms));
    std::printf("RESULT journal_mb=%.2f\n", journal_mb);
    return 0;
}
