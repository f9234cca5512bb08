#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// An ordered list of class names; a box's class id is the position of its label here.
// Names may repeat; a lookup finds the first position.
struct ClassesSet {
    std::vector<std::string> names;

    int size() const { return static_cast<int>(names.size()); }
    bool contains_index(int classid) const { return classid >= 0 && classid < size(); }
    // First position of `name`, or -1.
    int index_of(std::string_view name) const;

    friend bool operator==(const ClassesSet&, const ClassesSet&) = default;
};

// human, vehicle, bicycle, motorbike, animal, tree, building.
ClassesSet default_classes_set();
// The 20 PASCAL VOC classes in their standard order.
ClassesSet voc_classes_set();
// The 80 COCO detection classes in their standard order.
ClassesSet coco_classes_set();

}  // namespace velmora
