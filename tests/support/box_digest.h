#pragma once

#include <cstdint>

#include "annotation/gt_sequence.h"

namespace velmora::testing {

// A digest of every box of every frame (its frame, label, ID, rectangle and difficult mark):
// two states of the ground truth compared without keeping either, as a program about to be
// killed reports them to its test.
std::uint64_t box_digest(const GtSequence& sequence);

}  // namespace velmora::testing
