#pragma once

#include <cmath>
#include <limits>

namespace velmora {

// Truncates toward zero like a C cast, but values outside the int range saturate and NaN
// gives 0, so numbers read from files can never trigger undefined behaviour.
inline int truncate_to_int(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The program's own rounding to the nearest integer: adds 0.5 and truncates toward zero
// (so halves round up for positive values), saturating like truncate_to_int.
inline int nearest(double value) {
    return truncate_to_int(value + 0.5);
}

}  // namespace velmora
