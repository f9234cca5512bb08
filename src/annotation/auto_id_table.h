#pragma once

#include <string>
#include <vector>

#include "annotation/gt_sequence.h"

namespace velmora {

// Per-label counters of the AutoID label mode: the next object ID each label hands out.
class AutoIdTable {
  public:
    // Returns the next ID of `label` and advances its counter past it; a new label starts at 0.
    // An ID that `label` already carries somewhere in `in_use` (say one typed by hand) is
    // skipped, so the handed-out ID never names an object that exists.
    int next_id(const std::string& label, const GtSequence& in_use);
    // Recomputes every counter as one more than the largest ID the label carries anywhere.
    void rebuild(const GtSequence& sequence);
    void clear();
    // Replaces the table with labels and their next IDs stored outside the program (the edit
    // journal); `labels` must be distinct and as many as `counters`.
    void assign(std::vector<std::string> labels, std::vector<int> counters);

    const std::vector<std::string>& labels() const { return labels_; }
    const std::vector<int>& counters() const { return counters_; }

    friend bool operator==(const AutoIdTable&, const AutoIdTable&) = default;

  private:
    int find(const std::string& label) const;

    std::vector<std::string> labels_;
    std::vector<int> counters_;
};

}  // namespace velmora
