#include "view/label_by_mode.h"

#include <functional>
#include <optional>
#include <string>

#include "annotation/document_edit.h"
#include "platform/control_id.h"
#include "view/view_session.h"

namespace velmora {

namespace {

// Hands out the next AutoID of a label.
using NextId = std::function<int(const std::string&)>;

// The labels the label selector offers: the class names the label combo lists.
std::vector<std::string> offered_labels(const PanelModel& panel) {
    std::vector<std::string> labels;
    for (const ComboItem& item : panel.items(kLabelCombo))
        labels.push_back(item.text);
    return labels;
}

// Asks the user for a label in the label selector, starting from `label`; with "Enable Auto
// ID" checked the label's next ID comes with it. None on Cancel.
std::optional<LabelId> pick_label(ViewSession& ws, const NextId& next_id,
                                  const std::string& label) {
    LabelSelectorValues values;
    values.labels = offered_labels(ws.panel);
    values.text = label;
    values.auto_id = ws.options.auto_id_enabled;
    ws.busy.label_dialog_open = true;
    std::optional<LabelId> picked;
    if (ws.platform.run_label_selector(values)) {
        ws.options.auto_id_enabled = values.auto_id;
        picked = LabelId{values.text, values.auto_id ? next_id(values.text) : -1};
    }
    ws.busy.label_dialog_open = false;
    return picked;
}

// The label and ID (-1 for none) the label mode gives what was drawn, whose label is now
// `label`; none when the user cancels the label selector.
std::optional<LabelId> name_by_label_mode(ViewSession& ws, const NextId& next_id,
                                          const std::string& label) {
    // The label combo's text is read from the panel model, which the UI thread writes under
    // its lock while the user types.
    switch (ws.options.label_mode) {
        case kBoxOnly:
            return LabelId{"", -1};
        case kBoxLabel:
            return LabelId{ws.panel.text(kLabelCombo), -1};
        case kBoxLabelAutoId: {
            const std::string text = ws.panel.text(kLabelCombo);
            return LabelId{text, next_id(text)};
        }
        case kPopupLabelSelect:
            return pick_label(ws, next_id, label);
        default:
            return std::nullopt;
    }
}

}  // namespace

void label_new_box(ViewSession& ws, DocumentEdit& edit, int index) {
    if (!edit.sequence().contains(ws.media.current_frame)) return;
    FrameGt& frame = edit.frame(ws.media.current_frame);
    if (!frame.valid_index(index)) return;
    const std::optional<LabelId> name = name_by_label_mode(
        ws,
        [&](const std::string& label) { return edit.auto_ids().next_id(label, edit.sequence()); },
        frame.box(index).label);
    if (!name) return;
    if (name->id >= 0) {
        frame.set_label_id_difficult(index, name->label, name->id, 0);
    } else {
        frame.set_label(index, name->label);
    }
}

void label_track(ViewSession& ws) {
    InterpolationState& track = ws.interpolation;
    if (!track.unnamed()) return;
    const NextId next_id = [&](const std::string& label) {
        return ws.document.next_auto_id(label);
    };
    if (const std::optional<LabelId> name = name_by_label_mode(ws, next_id, track.label)) {
        track.label = name->label;
        track.id = name->id;
    }
}

}  // namespace velmora
