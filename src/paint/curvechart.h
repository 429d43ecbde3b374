#pragma once

#include <QBrush>
#include <QColor>
#include <QPen>
#include <array>
#include <vector>

#include "preview/axisscale.h"
#include "preview/curve.h"

class QChart;
class QLineSeries;
class QValueAxis;

namespace telk {

// The colours of the chart's curves, in order.
inline const std::array<QColor, 6> kSeriesColours = {Qt::red,  Qt::green, Qt::yellow,
                                                     Qt::blue, Qt::white, Qt::gray};

// The line styles of runs drawn beside the curves: the k-th run's is the k-th (cycling).
inline const std::array<Qt::PenStyle, 4> kRunStyles = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                       Qt::DashDotDotLine};

// The pen of run `run`'s line (0 for the first run) of the curve in colour `colour`: the
// curve's colour in the run's style, one pixel wide whatever the chart's scale — a wider
// dashed line is stroked as an outline of every dash, many times slower to paint.
QPen RunPen(size_t colour, size_t run);

// The chart of time histories that the preview page shows and telk-cli plot draws: a line
// series per curve in the program's colours, value axes whose ticks fall on round values
// whatever their range, no animation. The chart owns its axes and series.
struct TCurveChart {
  QChart* chart = nullptr;
  QValueAxis* axisX = nullptr;
  QValueAxis* axisY = nullptr;
  std::array<QLineSeries*, 6> series{};
};
// `background`: what shows behind and through the plot.
TCurveChart MakeCurveChart(const QBrush& background);

// Shows the axis as the scale says: its range, ticks on round values, labels with the
// scale's decimals. (A power of ten is the caller's: the values drawn must be scaled by it.)
void ApplyAxisScale(QValueAxis* axis, const TAxisScale& scale);

// Labels a chart's value axis by the program's one rule for every chart: a label axis beside
// it (named "AxisLabels") writes the value axis' ticks (never "-0.0"), and with `powerOfTen`
// in a power of ten whenever the range is far from 1, the title naming the power ("Давление
// в объёме, 10⁶ Pa"); the value axis keeps its grid but not its labels. The series stay in
// their own values, so read-outs, clicks and zooming are unchanged. Follows the axis' range,
// ticks and title from then on.
void LabelValueAxis(QChart* chart, QValueAxis* values, bool powerOfTen);

// The axis over [min, max] (a flat curve gets a band of a unit around it), ticks on round
// values. The tick step is set before the range: the axis lays its ticks out as soon as the
// range changes, and the step of a much narrower range would make millions of them.
void SetAxisRange(QValueAxis* axis, double min, double max);

// The x and y ranges over the finite points of the curves; 0..1 both when there are none.
struct TCurveRange {
  double xMin = INFINITY, xMax = -INFINITY, yMin = INFINITY, yMax = -INFINITY;
  void Include(const TCurve& curve);
  // The time axis over the curves' times, the value axis fitted with a margin on round ticks.
  void FitAxes(TCurveChart& chart) const;
};

// The curve's points reduced to the chart's width, handed to the series.
void ShowPoints(QLineSeries* series, const TCurve& curve, double from, double to, int width);

}  // namespace telk
