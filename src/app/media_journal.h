#pragma once

namespace velmora {

struct Workspace;

// The crash-recovery journal of the open media (see EditJournal): every edit, undo and redo
// of its ground truth is kept under $XDG_STATE_HOME/velmora until it is saved or thrown away,
// so that the work survives the program dying and is offered back when the media is opened
// again.

// At the end of a successful open, after the automatic GT load, with the view worker stopped:
// when the media has a journal left behind, asks whether to restore the work it holds and
// does so (or keeps the journal aside), then starts the media's journal, which holds the
// restored work as well. Media another program (or workspace) has open gets no journal here:
// that one's journal is left alone, and the user is told.
void open_media_journal(Workspace& ws);

// Before the media closes (other media are opened, the program exits), with the view worker
// stopped: the user saved the work or chose to drop it, so the journal goes.
void close_media_journal(Workspace& ws);

}  // namespace velmora
