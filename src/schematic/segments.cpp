/*
 * Decides whether two segments cross, using cross products with tolerances scaled to the segments'
 * size, so meetings at shared ends do not count.
 */
#include "schematic/segments.h"

namespace telk {
namespace {

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

bool Crosses(const TSegment& a, const TSegment& b) {
  const double rx = a.x2 - a.x1, ry = a.y2 - a.y1, sx = b.x2 - b.x1, sy = b.y2 - b.y1;
  const double scale = std::max({std::abs(rx), std::abs(ry), std::abs(sx), std::abs(sy)});
  // Cross products grow with the square of the lengths, so the tolerance does too; the floor keeps
  // it above zero for tiny segments.
  const double eps = 1e-9 * std::max(scale * scale, 1e-12);
  const double denominator = Cross(rx, ry, sx, sy);
  const double qx = b.x1 - a.x1, qy = b.y1 - a.y1;
  if (std::abs(denominator) <= eps) {
    if (std::abs(Cross(qx, qy, rx, ry)) > eps) return false;  // parallel, apart
    // On one line: they overlap when their projections share more than a point.
    const double length = rx * rx + ry * ry;
    if (length <= 0) return false;
    // Projects b's ends onto a's parameter: for a (0,0)-(2,0) and b (1,0)-(3,0), this gives t0 =
    // 0.5 and t1 = 1.5, an overlap of 0.5, so they cross; b (2,0)-(3,0) gives an overlap of 0, so
    // they do not.
    double t0 = (qx * rx + qy * ry) / length;
    double t1 = t0 + (sx * rx + sy * ry) / length;
    if (t0 > t1) std::swap(t0, t1);
    return std::min(1.0, t1) - std::max(0.0, t0) > 1e-9;
  }
  const double t = Cross(qx, qy, sx, sy) / denominator;
  const double u = Cross(qx, qy, rx, ry) / denominator;
  constexpr double kEdge = 1e-9;
  if (t < -kEdge || t > 1 + kEdge || u < -kEdge || u > 1 + kEdge) return false;
  const bool atEndOfA = t < kEdge || t > 1 - kEdge;
  const bool atEndOfB = u < kEdge || u > 1 - kEdge;
  // Two segments meeting where both have an end, such as a shared corner, do not cross; a T, where
  // one end lands inside the other segment, does.
  return !(atEndOfA && atEndOfB);
}

}  // namespace telk
