#include "annotation/auto_id_table.h"

#include <algorithm>
#include <limits>
#include <unordered_set>
#include <utility>

namespace velmora {

int AutoIdTable::find(const std::string& label) const {
    const auto it = std::find(labels_.begin(), labels_.end(), label);
    return it == labels_.end() ? -1 : static_cast<int>(it - labels_.begin());
}

namespace {

std::unordered_set<int> ids_of(const std::string& label, const GtSequence& sequence) {
    std::unordered_set<int> ids;
    for (const FrameGt& frame : sequence.frames) {
        for (const GtBox& box : frame.boxes()) {
            // Negative IDs are left out; counters start at 0 or above, so they could not collide.
            if (box.id >= 0 && box.label == label) ids.insert(box.id);
        }
    }
    return ids;
}

}  // namespace

int AutoIdTable::next_id(const std::string& label, const GtSequence& in_use) {
    int index = find(label);
    if (index < 0) {
        labels_.push_back(label);
        counters_.push_back(0);
        index = static_cast<int>(labels_.size()) - 1;
    }
    constexpr int kLargest = std::numeric_limits<int>::max();
    const std::unordered_set<int> taken = ids_of(label, in_use);
    int id = counters_[index];
    // With the counter at 3 and IDs 3 and 4 taken, this returns 5 and leaves the counter at 6.
    while (id < kLargest && taken.count(id) != 0)
        ++id;
    // Stays at the largest int instead of overflowing.
    counters_[index] = id < kLargest ? id + 1 : kLargest;
    return id;
}

void AutoIdTable::rebuild(const GtSequence& sequence) {
    clear();
    for (const FrameGt& frame : sequence.frames) {
        for (const GtBox& box : frame.boxes()) {
            const int index = find(box.label);
            if (index < 0) {
                labels_.push_back(box.label);
                // During the scan the counter holds the largest ID seen; the last loop turns it
                // into the next one. A label whose boxes all have ID -1 ends at 0.
                counters_.push_back(box.id);
            } else {
                counters_[index] = std::max(counters_[index], box.id);
            }
        }
    }
    for (int& counter : counters_) {
        if (counter < std::numeric_limits<int>::max()) ++counter;
    }
}

void AutoIdTable::assign(std::vector<std::string> labels, std::vector<int> counters) {
    labels_ = std::move(labels);
    counters_ = std::move(counters);
}

void AutoIdTable::clear() {
    labels_.clear();
    counters_.clear();
}

}  // namespace velmora
