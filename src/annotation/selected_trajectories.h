#pragma once

#include <string>
#include <vector>

#include "annotation/gt_box.h"
#include "annotation/gt_sequence.h"
#include "annotation/trajectory.h"

namespace velmora {

// The box trajectories the user selected, in selection order. Drawing, deletion, editing
// and tracking treat the boxes of these trajectories specially.
class SelectedTrajectories {
  public:
    const std::vector<Trajectory>& items() const { return items_; }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const Trajectory& operator[](int index) const { return items_.at(index); }

    // Index of the first trajectory with that label and id containing `frame`, or -1.
    int find(int frame, const std::string& label, int id) const;
    bool any_active(int frame) const;
    // (label, id) of every trajectory containing `frame`, in list order.
    std::vector<LabelId> active_at(int frame) const;
    // Indexes, in box order, of the boxes of `frame` that belong to an active trajectory.
    std::vector<int> member_boxes(const GtSequence& sequence, int frame) const;

    // Deselects the trajectory of box `box_index` on `frame`, or selects it with the extent
    // of consecutive frames holding a box of the same label and id.
    void toggle(const GtSequence& sequence, int frame, int box_index);
    void remove(int index);
    void clear() { items_.clear(); }
    // Trajectory `index` ends at `last` / takes another label and id; the boxes are edited
    // apart (see trajectory_edits.h).
    void cut_back(int index, int last);
    void rename(int index, const std::string& label, int id);

  private:
    std::vector<Trajectory> items_;
};

}  // namespace velmora
