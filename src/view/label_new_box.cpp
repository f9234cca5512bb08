#include "view/label_new_box.h"

#include "app/control_id.h"
#include "app/workspace.h"

namespace velmora {

namespace {

// The labels the label selector offers: the class names the label combo lists.
std::vector<std::string> offered_labels(const PanelModel& panel) {
    std::vector<std::string> labels;
    for (const ComboItem& item : panel.items(kLabelCombo))
        labels.push_back(item.text);
    return labels;
}

// Asks the user for the label of box `index` in the label selector.
void pick_label(Workspace& ws, FrameGt& frame, int index) {
    LabelSelectorValues values;
    values.labels = offered_labels(ws.panel);
    values.text = frame.box(index).label;
    values.auto_id = ws.options.auto_id_enabled;
    ws.label_dialog_open = true;
    if (ws.platform.run_label_selector(values)) {
        ws.options.auto_id_enabled = values.auto_id;
        if (values.auto_id) {
            frame.set_label_id_difficult(index, values.text, ws.auto_ids.next_id(values.text), 0);
        } else {
            frame.set_label(index, values.text);
        }
    }
    ws.label_dialog_open = false;
}

}  // namespace

void label_new_box(Workspace& ws, int index) {
    if (!ws.sequence.contains(ws.media.current_frame)) return;
    FrameGt& frame = ws.sequence[ws.media.current_frame];
    if (!frame.valid_index(index)) return;
    // The label combo's text is read from the panel model, which the UI thread writes under
    // its lock while the user types.
    switch (ws.options.label_mode) {
        case kBoxOnly:
            frame.set_label(index, "");
            break;
        case kBoxLabel:
            frame.set_label(index, ws.panel.text(kLabelCombo));
            break;
        case kBoxLabelAutoId: {
            const std::string label = ws.panel.text(kLabelCombo);
            frame.set_label_id_difficult(index, label, ws.auto_ids.next_id(label), 0);
            break;
        }
        case kPopupLabelSelect:
            pick_label(ws, frame, index);
            break;
        default:
            break;
    }
}

}  // namespace velmora
