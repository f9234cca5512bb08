/*
 * Looks up class names by position and supplies three built-in lists. Since a class id is nothing
 * but an index, the order of the names below is data: inserting, removing or moving one changes
 * the ids of those after it. The same id also means different things in different lists: 2 is
 * bicycle in the default list, bird in VOC and car in COCO.
 */
#include "gt/classes_set.h"

#include <algorithm>

namespace velmora {

// Compares names one by one and exactly, including case, so the cost grows with the list.
int ClassesSet::index_of(std::string_view name) const {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

ClassesSet default_classes_set() {
    return {{"human", "vehicle", "bicycle", "motorbike", "animal", "tree", "building"}};
}

// The spellings differ from COCO's: motorbike is 13 here, while COCO has motorcycle at 3, so
// labels do not carry over unchanged.
ClassesSet voc_classes_set() {
    return {{"aeroplane", "bicycle",     "bird",  "boat",        "bottle", "bus",      "car",
             "cat",       "chair",       "cow",   "diningtable", "dog",    "horse",    "motorbike",
             "person",    "pottedplant", "sheep", "sofa",        "train",  "tvmonitor"}};
}

// Ids run from 0 to 79 without gaps, unlike the category ids in COCO's annotation files, which
// skip numbers and reach 90.
ClassesSet coco_classes_set() {
    return {{"person",        "bicycle",      "car",
             "motorcycle",    "airplane",     "bus",
             "train",         "truck",        "boat",
             "traffic light", "fire hydrant", "stop sign",
             "parking meter", "bench",        "bird",
             "cat",           "dog",          "horse",
             "sheep",         "cow",          "elephant",
             "bear",          "zebra",        "giraffe",
             "backpack",      "umbrella",     "handbag",
             "tie",           "suitcase",     "frisbee",
             "skis",          "snowboard",    "sports ball",
             "kite",          "baseball bat", "baseball glove",
             "skateboard",    "surfboard",    "tennis racket",
             "bottle",        "wine glass",   "cup",
             "fork",          "knife",        "spoon",
             "bowl",          "banana",       "apple",
             "sandwich",      "orange",       "broccoli",
             "carrot",        "hot dog",      "pizza",
             "donut",         "cake",         "chair",
             "couch",         "potted plant", "bed",
             "dining table",  "toilet",       "tv",
             "laptop",        "mouse",        "remote",
             "keyboard",      "cell phone",   "microwave",
             "oven",          "toaster",      "sink",
             "refrigerator",  "book",         "clock",
             "vase",          "scissors",     "teddy bear",
             "hair drier",    "toothbrush"}};
}

}  // namespace velmora
