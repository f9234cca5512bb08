#pragma once

#include <memory>
#include <string>

#include "gt/gt_file_state.h"
#include "gt/gt_io.h"
#include "journal/edit_journal.h"
#include "journal/journal_lock.h"
#include "tracking/tracker_pool.h"
#include "view/view_session.h"

namespace velmora {

// All state of the running program. The panel owns one for the whole run; commands are
// functions over it, and they reach the user and the toolkit through `platform`. The view's
// pieces (see ViewSession, which also says which thread owns what) are shared with the image
// window's code; the workspace adds what only the panel's commands use:
// - `gt_files`, `range_begin`, `range_end`, the settings file names: the UI thread, written
//   while the worker is stopped or paused;
// - `trackers`: the worker under the view lock during a tracking pass; the UI thread only
//   clears them.
// - `journal`: made and destroyed on the UI thread with the worker stopped (media_journal.h);
//   it is told of edits on whichever thread makes them.
struct Workspace : ViewSession {
    explicit Workspace(Platform& platform);
    // Stops the worker, whose tracking pass uses the pieces below.
    ~Workspace();

    std::string settings_file_name = "velmora.sav";
    std::string start_directory;

    GtFileState gt_files;
    GtIo gt_io{platform, busy.modal_open};  // the format registry, readers and writers

    int range_begin = -1;
    int range_end = -1;

    TrackerPool trackers;

    // Keeps other programs off the journal of the open media while `journal` writes it.
    std::unique_ptr<JournalLock> journal_lock;
    // The crash-recovery journal of the open media; none without media or journal folder, or
    // when another program has this media's journal.
    std::unique_ptr<EditJournal> journal;
    // How the journals of opened media write and stamp their records (the defaults unless a
    // test fails the disk or fixes the clock); their problems go to `notices`.
    EditJournalOptions journal_options;
};

}  // namespace velmora
