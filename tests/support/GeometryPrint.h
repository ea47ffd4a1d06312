#pragma once
// Readable points and rectangles in test failures.
#include <ostream>

#include "core/BoardGeometry.h"

namespace quorvel {

inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace quorvel
