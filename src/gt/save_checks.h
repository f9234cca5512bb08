#pragma once

#include <string>

#include "annotation/gt_sequence.h"
#include "gt/gt_format.h"

namespace velmora {

// What a save would garble or drop, found before anything is written. Each check gives the
// text to show, empty when nothing is lost.

// The frames a save writes: every frame, or only those changed since the last save.
enum class WrittenFrames { All, Dirty };

// For a format with class ids, the labels of written boxes that are not in its classes set,
// in the order they first occur: "labels not in the classes set of darknet yolo: board,
// aeroplane". Their class id would be -1, which readers take for another class or refuse.
std::string labels_without_class_id(const GtSequence& sequence, const GtFormat& format,
                                    WrittenFrames frames);

// For a format without object IDs, the objects (distinct label and ID) of written boxes whose
// ID the files would drop: "darknet yolo keeps no object IDs: 3 objects will lose theirs."
std::string object_ids_dropped(const GtSequence& sequence, const GtFormat& format,
                               WrittenFrames frames);

}  // namespace velmora
