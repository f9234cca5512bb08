#pragma once

#include <string>

namespace velmora {

// Where the current ground truth lives, so that GT Save needs no dialog.
struct GtFileState {
    std::string gt_folder;       // folder of the current files, ending with '/'
    std::string merged_gt_path;  // the current merged file, empty for separate files
    bool gt_loaded = false;      // the last load succeeded with the recorded format and kind
    bool gt_saved = false;       // the last save succeeded with the recorded format and kind
    int gt_format_index = -1;
    int gt_file_type = -1;
    // The format whose loss of object IDs the user agreed to; GT Save in it asks no more.
    int id_loss_agreed_format = -1;
};

}  // namespace velmora
