#pragma once

#include <memory>

#include "zent/tracker.h"

namespace velmora {

// Kinds of tracker the tracker combo offers; the value is the combo entry's index.
enum TrackerType : int {
    kRobustTracker = 0,    // "Tracker1 (robust)": SSKCF_vot16
    kAccurateTracker = 1,  // "Tracker2 (accurate)": LKTracker
};

// A new tracker of `tracker_type` with its default parameters; null for any other value.
std::unique_ptr<zent::Tracker> make_tracker(int tracker_type);

}  // namespace velmora
