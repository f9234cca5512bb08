#pragma once

#include <string>

namespace velmora {

// One selected box trajectory: the boxes with `label` and `id` on frames first..last.
struct Trajectory {
    std::string label;
    int id = -1;
    int first = -1;
    int last = -1;

    bool contains(int frame) const { return first <= frame && frame <= last; }
    friend bool operator==(const Trajectory&, const Trajectory&) = default;
};

}  // namespace velmora
