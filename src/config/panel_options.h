#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace velmora {

// Labelling modes of the radio buttons.
enum LabelMode : int { kBoxOnly = 0, kBoxLabel = 1, kBoxLabelAutoId = 2, kPopupLabelSelect = 3 };

// Export drawing modes of the box-drawing combo.
enum BoxDrawingMode : int { kDrawBoxes = 0, kNoBoxes = 1, kMosaicBoxes = 2 };

// The user's choices on the panel, as the commands read them. The UI thread writes them; the
// choices the view worker reads while it edits, draws and tracks are atomic (the worker also
// writes "Enable Auto ID" when the label selector closes). The others are the UI thread's.
struct PanelOptions {
    std::atomic<int> label_mode{kBoxLabelAutoId};
    std::atomic<bool> auto_id_enabled{true};  // last state of "Enable Auto ID" in the selector
    std::atomic<bool> single_object{false};
    std::atomic<bool> fixed_scale{false};
    std::atomic<bool> fixed_aspect_ratio{false};
    std::atomic<int> tracker_type{0};  // 0 "Tracker1 (robust)", 1 "Tracker2 (accurate)"

    std::string label_text;               // text of the label combo
    std::vector<std::string> label_list;  // classes offered by the label selector
    bool labeled_frames_only = false;
    int box_drawing_mode = kDrawBoxes;
    int format_index = 0;  // current ground-truth format
    int file_type = 0;     // current ground-truth file kind
};

}  // namespace velmora
