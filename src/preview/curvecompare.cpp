/*
 * Compares curves whose times ascend, as ReadCurve leaves them. ValueAt interpolates one curve at
 * a time. DifferenceCurve and CompareCurves both walk the first curve's points and ask ValueAt for
 * the other curve there, skipping the times that curve does not span.
 */
#include "preview/curvecompare.h"

#include <algorithm>

namespace telk {

double ValueAt(const TCurve& curve, double time) {
  const std::vector<double>& x = curve.x;
  if (x.empty() || !(time >= x.front() && time <= x.back())) return NAN;
  // With x = {0, 1, 2} and time 1.5, upper_bound finds i = 2, so the value is halfway between y[1]
  // and y[2]. i reaches x.size() only when time equals the last time.
  const auto after = std::upper_bound(x.begin(), x.end(), time);
  const auto i = static_cast<size_t>(after - x.begin());
  if (i == x.size()) return curve.y.back();  // the last time itself
  if (i == 0) return curve.y.front();
  const double x0 = x[i - 1], x1 = x[i];
  // Two points at one time would divide by zero, so the earlier point's value is taken.
  if (x0 == time || x1 == x0) return curve.y[i - 1];
  return curve.y[i - 1] + (curve.y[i] - curve.y[i - 1]) * (time - x0) / (x1 - x0);
}

TCurve DifferenceCurve(const TCurve& reference, const TCurve& run) {
  TCurve difference;
  for (size_t i = 0; i < reference.x.size(); ++i) {
    const double value = ValueAt(run, reference.x[i]);
    if (!std::isnan(value)) AddPoint(difference, reference.x[i], value - reference.y[i]);
  }
  return difference;
}

TCurveDifference CompareCurves(const TCurve& a, const TCurve& b) {
  TCurveDifference d;
  double sumOfSquares = 0;
  for (size_t i = 0; i < a.x.size(); ++i) {
    const double aValue = a.y[i], bValue = ValueAt(b, a.x[i]);
    if (std::isnan(aValue) || std::isnan(bValue)) continue;
    const double abs = std::abs(bValue - aValue);
    ++d.points;
    sumOfSquares += abs * abs;
    // Testing the first point sets the time even when its difference is 0; the strict > keeps the
    // earliest time of the maximum.
    if (d.points == 1 || abs > d.maxAbs) {
      d.maxAbs = abs;
      d.maxAbsTime = a.x[i];
    }
    const double scale = std::max(std::abs(aValue), std::abs(bValue));
    // Times where both values are 0 leave maxRel untouched.
    if (scale > 0) d.maxRel = std::max(d.maxRel, abs / scale);
  }
  if (d.points > 0) d.rms = std::sqrt(sumOfSquares / static_cast<double>(d.points));
  return d;
}

}  // namespace telk
