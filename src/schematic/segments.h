#pragma once

#include <algorithm>
#include <cmath>

namespace telk {

// A point of the schematic in model units, y upwards.
struct TPoint {
  double x = 0, y = 0;
};

// A drawn volume as a straight segment, and the series it belongs to.
struct TSegment {
  double x1, y1, x2, y2;
  int owner;
};

// Whether two segments cross or overlap; segments that only touch at ends of both do not.
bool Crosses(const TSegment& a, const TSegment& b);

// An axis-aligned bounding box; empty until a point is added.
struct TBox {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  void Add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool Empty() const { return minX > maxX; }
  bool Meets(const TBox& o) const {
    return minX <= o.maxX + 1e-9 && o.minX <= maxX + 1e-9 && minY <= o.maxY + 1e-9 &&
           o.minY <= maxY + 1e-9;
  }
};

}  // namespace telk
