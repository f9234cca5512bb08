#pragma once

#include <string>
#include <vector>

namespace velmora {

// Labelling modes of the radio buttons.
enum LabelMode : int { kBoxOnly = 0, kBoxLabel = 1, kBoxLabelAutoId = 2, kPopupLabelSelect = 3 };

// Export drawing modes of the box-drawing combo.
enum BoxDrawingMode : int { kDrawBoxes = 0, kNoBoxes = 1, kMosaicBoxes = 2 };

// The user's choices on the panel, as the commands read them.
struct PanelOptions {
    int label_mode = kBoxLabelAutoId;
    bool auto_id_enabled = true;          // last state of "Enable Auto ID" in the label selector
    std::string label_text;               // text of the label combo
    std::vector<std::string> label_list;  // classes offered by the label selector
    bool single_object = false;
    bool fixed_scale = false;
    bool fixed_aspect_ratio = false;
    int tracker_type = 0;  // 0 "Tracker1 (robust)", 1 "Tracker2 (accurate)"
    bool labeled_frames_only = false;
    int box_drawing_mode = kDrawBoxes;
    int format_index = 0;  // current ground-truth format
    int file_type = 0;     // current ground-truth file kind
};

}  // namespace velmora
