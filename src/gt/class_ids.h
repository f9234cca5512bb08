#pragma once

#include "annotation/gt_sequence.h"
#include "gt/classes_set.h"

namespace velmora {

// Gives every box of the sequence the class id of its label in `classes`: the label's first
// position, or -1 when it is not a class. Run before saving with a format that has class ids.
void assign_class_ids(GtSequence& sequence, const ClassesSet& classes);

}  // namespace velmora
