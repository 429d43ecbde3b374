/*
 * Builds and drives the Qt chart of time histories. MakeCurveChart makes a chart with two value
 * axes and six line series attached to both, and every later call works through those pointers.
 * Axis ranges go through ApplyAxisScale, which sets the tick step before the range. SetAxisRange
 * and TCurveRange::FitAxes take their scale from GivenAxis or FittedAxis. LabelValueAxis hides a
 * value axis' own labels and redraws them on a category axis that follows the value axis through
 * signal connections. ShowPoints hands a series only the points kept for the chart's width.
 */
#include "paint/curvechart.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace telk {

TCurveChart MakeCurveChart(const QBrush& background) {
  TCurveChart made;
  made.chart = new QChart;
  QChart* chart = made.chart;
  chart->legend()->hide();
  chart->setAnimationOptions(QChart::NoAnimation);
  // The plot shows through to the background, so that every series colour shows.
  chart->setBackgroundBrush(background);
  chart->setPlotAreaBackgroundVisible(false);
  made.axisX = new QValueAxis;
  made.axisY = new QValueAxis;
  chart->addAxis(made.axisX, Qt::AlignBottom);
  chart->addAxis(made.axisY, Qt::AlignLeft);
  for (QValueAxis* axis : {made.axisX, made.axisY}) {
    // Ticks on round values, whatever the range (a zoom too).
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    // Keeps the tick interval and label decimals matched to every later range, a zoom included,
    // with no power of ten.
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis](qreal min, qreal max) {
      const TAxisScale scale = GivenAxis(min, max, false);
      if (scale.step > 0) axis->setTickInterval(scale.step);
      axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
    });
  }
  // made.series has six slots, as many as kSeriesColours, so kSeriesColours[i] needs no wrapping
  // here.
  for (size_t i = 0; i < made.series.size(); ++i) {
    auto* series = new QLineSeries;
    series->setObjectName(QStringLiteral("Series%1").arg(i + 1));
    series->setColor(kSeriesColours[i]);
    series->setPointsVisible(false);
    chart->addSeries(series);
    series->attachAxis(made.axisX);
    series->attachAxis(made.axisY);
    made.series[i] = series;
  }
  return made;
}

QPen RunPen(size_t colour, size_t run) {
  // Both indices wrap: colour 7 takes kSeriesColours[1], and run 5 takes kRunStyles[1].
  QPen pen(kSeriesColours[colour % kSeriesColours.size()]);
  pen.setWidth(1);
  pen.setCosmetic(true);
  pen.setStyle(kRunStyles[run % kRunStyles.size()]);
  return pen;
}

void ApplyAxisScale(QValueAxis* axis, const TAxisScale& scale) {
  // The step before the range: the axis lays its ticks out as soon as the range changes.
  if (scale.step > 0) axis->setTickInterval(scale.step);
  axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
  axis->setRange(scale.min, scale.max);
}

void LabelValueAxis(QChart* chart, QValueAxis* values, bool powerOfTen) {
  auto* labels = new QCategoryAxis;
  labels->setObjectName(QStringLiteral("AxisLabels"));
  labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  labels->setGridLineVisible(false);
  labels->setMinorGridLineVisible(false);
  labels->setLineVisible(false);
  chart->addAxis(labels, values->alignment());
  const auto follow = [values, labels, powerOfTen] {
    const double min = values->min(), max = values->max();
    // An empty, reversed or non-finite range leaves the labels as they were.
    if (!std::isfinite(min) || !std::isfinite(max) || !(max > min)) return;
    const TAxisScale scale = GivenAxis(min, max, powerOfTen);
    const double unit = std::pow(10.0, scale.power);
    // The value axis' own ticks, labelled by the program's rule instead of printf's.
    const double step = values->tickInterval() > 0 ? values->tickInterval() : scale.step;
    values->setLabelsVisible(false);
    values->setTitleVisible(false);
    labels->setLabelsFont(values->labelsFont());
    labels->setLabelsBrush(values->labelsBrush());
    labels->setTitleFont(values->titleFont());
    labels->setTitleBrush(values->titleBrush());
    labels->setTitleText(
        QString::fromStdString(TitleWithPower(values->titleText().toStdString(), scale.power)));
    // The old categories go first; otherwise each range change would append its ticks beside the
    // ones already there.
    for (const QString& label : labels->categoriesLabels()) labels->remove(label);
    labels->setRange(min, max);
    labels->setStartValue(min - step);
    for (const TTick& tick : AxisTicks(min, max, step, scale.power, LabelDecimals(step / unit))) {
      labels->append(QString::fromStdString(tick.label), tick.value);
    }
  };
  QObject::connect(values, &QValueAxis::rangeChanged, labels, follow);
  QObject::connect(values, &QValueAxis::tickIntervalChanged, labels, follow);
  QObject::connect(values, &QAbstractAxis::titleTextChanged, labels, follow);
  QObject::connect(values, &QAbstractAxis::titleFontChanged, labels, follow);
  follow();
}

void SetAxisRange(QValueAxis* axis, double min, double max) {
  // For example, min = max = 3 gives a pad of 0.5 and a range of 2.5..3.5; min = max = 2e6 gives a
  // pad of 2 and a range of 1999998..2000002.
  if (min == max) {  // a flat curve: a unit band around it (wider where a unit is lost)
    const double pad = std::max(0.5, std::abs(min) * 1e-6);
    min -= pad;
    max += pad;
  }
  ApplyAxisScale(axis, GivenAxis(min, max, false));
}

void TCurveRange::Include(const TCurve& curve) {
  xMin = std::min(xMin, curve.xMin);
  xMax = std::max(xMax, curve.xMax);
  yMin = std::min(yMin, curve.yMin);
  yMax = std::max(yMax, curve.yMax);
}

void TCurveRange::FitAxes(TCurveChart& chart) const {
  // This test is true with no curves included, where the bounds are still the default infinities,
  // and with NaN bounds; both axes then get 0..1.
  if (!(xMin <= xMax)) {
    SetAxisRange(chart.axisY, 0, 1);
    SetAxisRange(chart.axisX, 0, 1);
    return;
  }
  // Only y is fitted with a margin; x spans the curves' times exactly, through SetAxisRange.
  ApplyAxisScale(chart.axisY, FittedAxis(yMin, yMax, false));
  SetAxisRange(chart.axisX, xMin, xMax);
}

void ShowPoints(QLineSeries* series, const TCurve& curve, double from, double to, int width) {
  QList<QPointF> points;
  // Only the indices that ReduceToPixelColumns keeps for `width` pixels over from..to are drawn;
  // replace swaps in the whole set in one call.
  for (size_t i : ReduceToPixelColumns(curve.x, curve.y, from, to, width)) {
    points.append(QPointF(curve.x[i], curve.y[i]));
  }
  series->replace(points);
}

}  // namespace telk
