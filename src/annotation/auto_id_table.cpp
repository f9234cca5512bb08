#include "annotation/auto_id_table.h"

#include <algorithm>
#include <limits>

namespace velmora {

int AutoIdTable::find(const std::string& label) const {
    const auto it = std::find(labels_.begin(), labels_.end(), label);
    return it == labels_.end() ? -1 : static_cast<int>(it - labels_.begin());
}

int AutoIdTable::next_id(const std::string& label) {
    const int index = find(label);
    if (index < 0) {
        labels_.push_back(label);
        counters_.push_back(1);
        return 0;
    }
    const int id = counters_[index];
    if (id < std::numeric_limits<int>::max()) ++counters_[index];
    return id;
}

void AutoIdTable::rebuild(const GtSequence& sequence) {
    clear();
    for (const FrameGt& frame : sequence.frames) {
        for (const GtBox& box : frame.boxes()) {
            const int index = find(box.label);
            if (index < 0) {
                labels_.push_back(box.label);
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

void AutoIdTable::clear() {
    labels_.clear();
    counters_.clear();
}

}  // namespace velmora
