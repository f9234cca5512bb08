#pragma once

#include <string>
#include <vector>

#include "annotation/gt_sequence.h"
#include "annotation/media_kind.h"
#include "gt/gt_file_type.h"
#include "gt/save_checks.h"

namespace velmora {

// Images of one folder whose separate ground-truth files have the same name: "a.jpg" and
// "a.png" both map to "a.txt", so a save would keep only one image's boxes.
struct SharedFileName {
    std::string file_name;
    std::vector<int> frames;  // ascending, two or more
};

// Every file name that more than one frame of the media maps to, in the order of the frames.
std::vector<SharedFileName> shared_file_names(MediaKind media_kind,
                                              const std::vector<std::string>& image_names,
                                              GtFileType file_type);

// Keeps the groups in which some image has boxes in `sequence` and whose file a save of
// `frames` writes or deletes: the others lose nothing. After a load (`frames` All), the
// groups whose file gave boxes to each of its images.
void keep_groups_with_boxes(std::vector<SharedFileName>& groups, const GtSequence& sequence,
                            WrittenFrames frames);

// The refusal of a save: "Save failed: the images a.jpg and a.png would both be saved as
// a.txt", naming the first group of `groups` (not empty) and counting the others.
std::string shared_file_save_message(const std::vector<SharedFileName>& groups,
                                     const std::vector<std::string>& image_names);

// What a load says once when shared files were read: "The images a.jpg and a.png share the
// ground-truth file a.txt: its boxes were loaded into each." with the others counted.
std::string shared_file_load_message(const std::vector<SharedFileName>& groups,
                                     const std::vector<std::string>& image_names);

}  // namespace velmora
