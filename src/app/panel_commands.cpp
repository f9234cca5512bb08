#include "app/panel_commands.h"

#include "app/control_id.h"
#include "app/exit_sequence.h"
#include "app/frame_navigation.h"
#include "app/help_and_about.h"
#include "app/interpolation_commands.h"
#include "app/media_open.h"
#include "app/workspace.h"
#include "gt/format_combos.h"

namespace velmora {

namespace {

void return_focus(Workspace& ws) {
    ws.panel.set_focus(kFrameSlider);
}

// "[Set Begin" / "Set End]": the current frame becomes that end of the range.
void set_range_end(Workspace& ws, int& end, int field) {
    if (!ws.media.open) return;
    end = ws.media.current_frame;
    ws.panel.set_text(field, std::to_string(end));
    return_focus(ws);
}

}  // namespace

AfterCommand run_panel_command(Workspace& ws, int command) {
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
            ws.clear_trackers();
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
            set_range_end(ws, ws.range_begin, kRangeBegin);
            break;
        case kSetEnd:
            set_range_end(ws, ws.range_end, kRangeEnd);
            break;
        case kLabeledFramesOnly:
            options.labeled_frames_only = panel.checked(kLabeledFramesOnly);
            break;
        case kBoxDrawingCombo:
            options.box_drawing_mode = panel.selected_data(kBoxDrawingCombo, kDrawBoxes);
            break;
        case kHelpCommand:
            show_help(ws);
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
