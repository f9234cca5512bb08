#include "app/panel_commands.h"

#include "app/exit_sequence.h"
#include "app/format_combos.h"
#include "app/help_and_about.h"
#include "app/history_commands.h"
#include "app/interpolation_commands.h"
#include "app/media_open.h"
#include "app/user_settings.h"
#include "app/workspace.h"
#include "export/image_export.h"
#include "export/video_export.h"
#include "gtcmd/gt_load.h"
#include "gtcmd/gt_save.h"
#include "platform/control_id.h"
#include "range/frame_range.h"
#include "range/gt_clear.h"
#include "range/media_crop.h"
#include "range/renumber_ids.h"
#include "view/frame_navigation.h"
#include "view/go_to_frame.h"

namespace velmora {

namespace {

// Uses set_focus rather than note_focus, because only set_focus tells the model's listener,
// through which the toolkit learns that the focus has to move.
void return_focus(Workspace& ws) {
    ws.panel.set_focus(kFrameSlider);
}

}  // namespace

AfterCommand run_panel_command(Workspace& ws, int command) {
    // An export serves the user's input while it writes; meanwhile nothing else may touch the
    // media or the ground truth it reads, nor close the panel under it.
    if (ws.busy.busy_export) return AfterCommand::KeepPanel;
    PanelModel& panel = ws.panel;
    PanelOptions& options = ws.options;
    switch (command) {
        case kOpenVideo:
            open_video(ws);
            break;
        case kOpenImageFolder:
            open_image_folder(ws);
            break;
        case kFrameSlider:
            slider_moved(ws, panel.slider_position(kFrameSlider));
            break;
        case kFrameNumber:
            go_to_typed_frame(ws, panel.text(kFrameNumber));
            break;
        case kGoToFrameCommand:
            ask_and_go_to_frame(ws);
            break;
        case kLabelModeBox:
        case kLabelModeBoxLabel:
        case kLabelModeAutoId:
        case kLabelModePopup:
            options.label_mode = command - kLabelModeBox;
            return_focus(ws);
            break;
        case kSingleObject:
            options.single_object = panel.checked(kSingleObject);
            return_focus(ws);
            break;
        case kFixedScale:
            options.fixed_scale = panel.checked(kFixedScale);
            panel.set_enabled(kFixedAspectRatio, !options.fixed_scale);
            return_focus(ws);
            break;
        case kFixedAspectRatio:
            options.fixed_aspect_ratio = panel.checked(kFixedAspectRatio);
            return_focus(ws);
            break;
        case kFormatCombo:
            apply_format_selection(ws, true);
            return_focus(ws);
            break;
        case kFileKindCombo:
            apply_file_kind_selection(ws);
            return_focus(ws);
            break;
        case kLabelCombo:
            options.label_text = panel.text(kLabelCombo);
            break;
        case kTrackerCombo:
            options.tracker_type = panel.selected_data(kTrackerCombo, options.tracker_type);
            ws.trackers.clear(ws.worker.view_lock());
            return_focus(ws);
            break;
        case kNextAndPredict:
            ws.worker.post_predict();
            return_focus(ws);
            break;
        case kBeginInterpolate:
            begin_interpolate(ws);
            break;
        case kEndInterpolate:
            end_interpolate(ws);
            break;
        case kSetBegin:
            set_range_begin(ws);
            return_focus(ws);
            break;
        case kSetEnd:
            set_range_end(ws);
            return_focus(ws);
            break;
        case kGtLoad:
            gt_load(ws);
            return_focus(ws);
            break;
        case kGtSave:
            gt_save(ws);
            return_focus(ws);
            break;
        case kGtSaveAs:
            gt_save_as(ws);
            return_focus(ws);
            break;
        case kGtClear:
            gt_clear(ws);
            return_focus(ws);
            break;
        case kRenumberId:
            renumber_ids(ws);
            return_focus(ws);
            break;
        case kUndo:
            undo_edit(ws);
            break;
        case kRedo:
            redo_edit(ws);
            break;
        case kSaveSettings:
            save_user_settings(ws);
            break;
        case kSaveAsVideo:
            save_as_video(ws, ws.gt_files.gt_folder);
            break;
        case kSaveAsImages:
            save_as_images(ws, ws.gt_files.gt_folder);
            break;
        case kMediaCrop:
            crop_media(ws);
            break;
        case kLabeledFramesOnly:
            options.labeled_frames_only = panel.checked(kLabeledFramesOnly);
            break;
        case kBoxDrawingCombo:
            options.box_drawing_mode = panel.selected_data(kBoxDrawingCombo, kDrawBoxes);
            return_focus(ws);
            break;
        case kHelpCommand:
            show_help(ws);
            break;
        case kHelpButton:
            show_help(ws);
            return_focus(ws);
            break;
        case kAboutCommand:
            show_about(ws);
            break;
        case kExit:
            return run_exit_sequence(ws, ExitTrigger::ExitButton) ? AfterCommand::ClosePanel
                                                                  : AfterCommand::KeepPanel;
        case kCancelCommand:
            return run_exit_sequence(ws, ExitTrigger::Cancel) ? AfterCommand::ClosePanel
                                                              : AfterCommand::KeepPanel;
        default:
            break;
    }
    return AfterCommand::KeepPanel;
}

}  // namespace velmora
