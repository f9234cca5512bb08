#include "gtcmd/save_questions.h"

#include <string>
#include <vector>

#include "app/workspace.h"
#include "gt/shared_file_names.h"
#include "platform/message_box.h"
#include "platform/modal_picker.h"
#include "view/ui_view_lock.h"

namespace velmora {

namespace {

// What the save would lose, found while the view worker cannot edit the boxes.
struct SaveFindings {
    std::string labels_without_class_id;
    std::string shared_file;
    std::string ids_dropped;
};

// The lock ends with this function, so may_save shows its dialogs without holding it; the findings
// are strings of their own for that reason.
SaveFindings find_losses(Workspace& ws, const GtCommandSetup& setup, WrittenFrames frames) {
    const auto lock = lock_view_on_ui_thread(ws);
    const GtSequence& sequence = ws.document.sequence();
    SaveFindings found;
    found.labels_without_class_id = labels_without_class_id(sequence, *setup.format, frames);
    if (setup.separate()) {
        std::vector<SharedFileName> shared =
            shared_file_names(ws.media.kind, ws.media.image_names, setup.file_type);
        // Images that share a file name matter only if the frames being written have boxes.
        keep_groups_with_boxes(shared, sequence, frames);
        if (!shared.empty()) {
            found.shared_file = shared_file_save_message(shared, ws.media.image_names);
        }
    }
    found.ids_dropped = object_ids_dropped(sequence, *setup.format, frames);
    return found;
}

}  // namespace

bool may_save(Workspace& ws, const GtCommandSetup& setup, WrittenFrames frames, bool save_as) {
    const SaveFindings found = find_losses(ws, setup, frames);
    if (!found.labels_without_class_id.empty()) {
        message_box(ws, "Save failed: %s", found.labels_without_class_id.c_str());
        return false;
    }
    if (!found.shared_file.empty()) {
        message_box(ws, "%s", found.shared_file.c_str());
        return false;
    }
    if (found.ids_dropped.empty()) return true;
    // A reference, so the answer outlives the call. After a yes for format 2, GT Save in format 2
    // no longer asks; a yes for format 3 replaces it, and format 2 asks again.
    int& agreed = ws.gt_files.id_loss_agreed_format;
    if (!save_as && agreed == setup.format_index) return true;
    if (!ask_modally(ws, found.ids_dropped + " Save anyway?")) return false;
    agreed = setup.format_index;
    return true;
}

}  // namespace velmora
