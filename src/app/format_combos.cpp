#include "app/format_combos.h"

#include "app/workspace.h"
#include "platform/control_id.h"
#include "view/ui_view_lock.h"

namespace velmora {

namespace {

// Item data of the entry that is not a format; the formats carry their index, 0 and up.
constexpr int kAddMoreFormats = -1;
constexpr int kDropDownExtraWidth = 80;

void refresh_gt_save(Workspace& ws) {
    ws.panel.set_enabled(kGtSave, sequence_has_boxes(ws));
}

}  // namespace

void fill_format_combos(Workspace& ws) {
    PanelModel& panel = ws.panel;
    panel.clear_items(kFormatCombo);
    panel.set_drop_down_extra_width(kFormatCombo, kDropDownExtraWidth);
    const std::vector<GtFormat>& formats = ws.gt_io.formats;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        panel.add_item(kFormatCombo, formats[i].name, static_cast<int>(i));
    }
    panel.add_item(kFormatCombo, "*add more formats by editing velmora.yml", kAddMoreFormats);
    panel.set_selection(kFormatCombo, ws.options.format_index);

    panel.clear_items(kFileKindCombo);
    for (int kind = 0; kind < kGtFileTypeCount; ++kind) {
        panel.add_item(kFileKindCombo,
                       std::string(file_type_caption(static_cast<GtFileType>(kind))), kind);
    }
}

void apply_format_selection(Workspace& ws, bool user_change) {
    PanelModel& panel = ws.panel;
    if (panel.selection(kFormatCombo) < 0) return;
    const int position = panel.selected_data(kFormatCombo, kAddMoreFormats);
    const GtFormat* format = ws.gt_io.format_at(position);
    // Returns before the options are written, so both combos go back to the previous format and
    // the labels stay as they are.
    if (format == nullptr) {
        panel.set_selection(kFormatCombo, ws.options.format_index);
        panel.set_selection(kFileKindCombo, ws.options.file_type);
        return;
    }
    ws.options.format_index = position;
    ws.options.file_type = static_cast<int>(format->file_type);
    panel.set_selection(kFileKindCombo, ws.options.file_type);
    panel.set_enabled(kFileKindCombo, !format->fixed_filetype);

    const std::vector<std::string>& names = format->classes.names;
    offer_classes(ws, names);
    // The first class becomes the current label; a format without classes leaves no selection and
    // an empty text.
    panel.set_selection(kLabelCombo, names.empty() ? -1 : 0);
    ws.options.label_text = names.empty() ? std::string() : names.front();
    panel.set_text(kLabelCombo, ws.options.label_text);
    if (user_change) refresh_gt_save(ws);
}

void offer_classes(Workspace& ws, const std::vector<std::string>& names) {
    std::vector<ComboItem> items;
    items.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        items.push_back({names[i], static_cast<int>(i)});
    ws.panel.set_items(kLabelCombo, std::move(items));
    ws.options.label_list = names;
}

void apply_file_kind_selection(Workspace& ws) {
    const int kind = ws.panel.selection(kFileKindCombo);
    // The position serves as the kind because the items were added in order from 0. A negative
    // position keeps the earlier kind.
    if (kind >= 0 && kind < kGtFileTypeCount) ws.options.file_type = kind;
    refresh_gt_save(ws);
}

}  // namespace velmora
