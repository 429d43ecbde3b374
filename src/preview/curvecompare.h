#pragma once

#include <cmath>
#include <cstddef>

#include "preview/curve.h"

namespace telk {

// The curve's value at a time: linear between the points around it, the point's own value
// at a point's time; NaN outside the curve's times. The points are ordered by time.
double ValueAt(const TCurve& curve, double time);

// `run` minus `reference` at the reference's times that the run covers.
TCurve DifferenceCurve(const TCurve& reference, const TCurve& run);

// How far a curve b lies from a curve a over their common time range, b taken at a's times.
struct TCurveDifference {
  size_t points = 0;        // times of a inside b's range
  double maxAbs = 0;        // the largest |b - a|
  double maxAbsTime = NAN;  // the time of it (the first where it is reached)
  double maxRel = 0;        // the largest |b - a| / max(|a|, |b|); 0 where both are 0
  double rms = 0;           // the root of the mean of (b - a)^2
};
TCurveDifference CompareCurves(const TCurve& a, const TCurve& b);

}  // namespace telk
