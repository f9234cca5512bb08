#include "app/panel_controls.h"

#include "platform/control_id.h"

namespace velmora {

namespace {

// The strings are literals, so a row owns nothing and the table can be constexpr. `text` is a
// caption or a field's first contents; rows whose caption already names the control leave
// `accessible_name` empty.
struct ControlRow {
    int id;
    ControlKind kind;
    const char* text;
    const char* accessible_name;
    bool enabled;
};

using K = ControlKind;

// In the panel's top-to-bottom order.
constexpr ControlRow kControls[] = {
    {kOpenVideo, K::PushButton, "Open Video ...", "", true},
    {kOpenImageFolder, K::PushButton, "Open Image Folder ...", "", true},
    {kFrameSlider, K::Slider, "", "Frame", false},
    {kFrameNumber, K::NumberField, "0", "Frame number", true},
    {kBoxRectangle, K::ReadOnlyEdit, "", "Box rectangle", true},
    {kPointerPosition, K::ReadOnlyEdit, "", "Pointer position", true},
    {kFormatCombo, K::DropDownList, "", "Format", true},
    {kFileKindCombo, K::DropDownList, "", "File kind", true},
    {kGtLoad, K::PushButton, "GT Load ..", "", false},
    {kGtSaveAs, K::PushButton, "GT Save As ..", "", false},
    {kGtSave, K::PushButton, "GT Save", "", false},
    {kLabelCombo, K::EditableCombo, "", "Label", true},
    {kRenumberId, K::PushButton, "Renumber\nID", "", true},
    {kUndo, K::PushButton, "Undo", "", false},
    {kRedo, K::PushButton, "Redo", "", false},
    {kLabelModeBox, K::RadioButton, "Box", "", true},
    {kLabelModeBoxLabel, K::RadioButton, "Box+Label", "", true},
    {kLabelModeAutoId, K::RadioButton, "Box+Label+AutoID", "", true},
    {kLabelModePopup, K::RadioButton, "Popup LabelSelect", "", true},
    {kSingleObject, K::CheckBox, "Single Object", "", true},
    {kFixedScale, K::CheckBox, "Fixed Scale", "", true},
    {kFixedAspectRatio, K::CheckBox, "Fixed AspectRatio", "", true},
    {kBeginInterpolate, K::PushButton, "Begin\nInterpolate", "", true},
    {kEndInterpolate, K::PushButton, "End\nInterpolate", "", false},
    {kTrackerCombo, K::DropDownList, "", "Tracker", true},
    {kNextAndPredict, K::DefaultButton, "Next\n&&\nPredict", "", true},
    {kSetBegin, K::PushButton, "[Set Begin", "", false},
    {kSetEnd, K::PushButton, "Set End]", "", false},
    {kRangeBegin, K::ReadOnlyEdit, "-1", "Range begin", true},
    {kRangeEnd, K::ReadOnlyEdit, "-1", "Range end", true},
    {kGtClear, K::PushButton, "GT Clear", "", false},
    {kMediaCrop, K::PushButton, "Media Crop", "", false},
    {kLabeledFramesOnly, K::CheckBox, "labeled frames only", "", true},
    {kBoxDrawingCombo, K::DropDownList, "", "Box drawing", true},
    {kSaveAsVideo, K::PushButton, "SaveAs Video..", "", false},
    {kSaveAsImages, K::PushButton, "as Images..", "", false},
    {kSaveSettings, K::PushButton, "Save Settings", "", true},
    {kExit, K::PushButton, "Exit", "", true},
    {kHelpButton, K::PushButton, "Help", "", true},
    {kStatusLine, K::Label, "", "Status", true},
};

}  // namespace

// The row order becomes the order of PanelModel::ids(), so moving a row moves the control in the
// layout order. Calling this again on the same model keeps that order but puts each control back
// to its initial state, since add() replaces the state of a known id.
void add_panel_controls(PanelModel& panel) {
    for (const ControlRow& row : kControls) {
        // A fresh state for each row, so nothing carries over from the row before: the selection
        // starts at -1 (none) and the items revision at 0.
        ControlState control;
        control.id = row.id;
        control.kind = row.kind;
        control.text = row.text;
        control.accessible_name = row.accessible_name;
        control.enabled = row.enabled;
        panel.add(control);
    }
}

}  // namespace velmora
