#pragma once

#include <string>
#include <vector>

#include "annotation/gt_sequence.h"

namespace velmora {

// Per-label counters of the AutoID label mode: the next object ID each label hands out.
class AutoIdTable {
  public:
    // Returns the next ID of `label` and advances its counter; a new label starts at 0.
    int next_id(const std::string& label);
    // Recomputes every counter as one more than the largest ID the label carries anywhere.
    void rebuild(const GtSequence& sequence);
    void clear();

    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<int>& counters() const { return counters_; }

  private:
    int find(const std::string& label) const;

    std::vector<std::string> labels_;
    std::vector<int> counters_;
};

}  // namespace velmora
