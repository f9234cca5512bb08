#pragma once

#include <ostream>

#include "annotation/gt_box.h"
#include "view/hit_test.h"

// Readable values in failure messages of the view tests.
namespace velmora {

inline void PrintTo(const BoxRect& r, std::ostream* os) {
    *os << "(" << r.x << "," << r.y << "," << r.w << "," << r.h << ")";
}

inline void PrintTo(const Hit& hit, std::ostream* os) {
    *os << "{grab " << hit.grab << ", box " << hit.box << "}";
}

}  // namespace velmora
