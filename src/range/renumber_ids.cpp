#include "range/renumber_ids.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "annotation/document_edit.h"
#include "app/workspace.h"
#include "range/frame_range.h"
#include "view/frame_navigation.h"
#include "view/worker_pause.h"

namespace velmora {

bool renumber_sequence_ids(DocumentEdit& edit) {
    const GtSequence& sequence = edit.sequence();
    // Per label, the IDs in use in ascending order.
    std::unordered_map<std::string, std::vector<int>> ids_of;
    for (const FrameGt& frame : sequence.frames) {
        for (const GtBox& box : frame.boxes()) {
            if (box.id < 0) continue;
            std::vector<int>& ids = ids_of[box.label];
            const auto at = std::lower_bound(ids.begin(), ids.end(), box.id);
            // Inserting at the lower bound keeps the list sorted and free of duplicates, which the
            // search in the second pass relies on.
            if (at == ids.end() || *at != box.id) ids.insert(at, box.id);
        }
    }
    bool changed = false;
    for (int f = 0; f < sequence.size(); ++f) {
        const FrameGt& frame = sequence[f];
        for (int k = 0; k < frame.count(); ++k) {
            const GtBox& box = frame.box(k);
            if (box.id < 0) continue;
            // The first pass entered the label of every box with an ID, so the lookup finds it.
            const std::vector<int>& ids = ids_of.at(box.label);
            // The position in the list is the new ID: with 2, 5 and 9 in use, 5 becomes 1 and 9
            // becomes 2.
            const int renumbered =
                static_cast<int>(std::lower_bound(ids.begin(), ids.end(), box.id) - ids.begin());
            if (renumbered == box.id) continue;
            edit.frame(f).set_label_id_difficult(k, box.label, renumbered, box.difficult);
            changed = true;
        }
    }
    return changed;
}

void renumber_ids(Workspace& ws) {
    if (!range_edits_allowed(ws)) return;
    ws.platform.set_wait_cursor(true);
    ws.busy.busy_gt = true;
    {
        const WorkerPause pause(ws.worker);
        {
            DocumentEdit edit(ws.document, EditKind::RenumberIds, ws.media.current_frame);
            const bool changed = renumber_sequence_ids(edit);
            edit.auto_ids().rebuild(edit.sequence());
            // A selection names trajectories by label and ID; the old IDs now name other
            // objects.
            if (changed) edit.selection().clear();
        }
        ws.busy.busy_gt = false;
        load_frame(ws, ws.media.current_frame, false);
        refresh_title(ws);
    }
    ws.platform.set_wait_cursor(false);
}

}  // namespace velmora
