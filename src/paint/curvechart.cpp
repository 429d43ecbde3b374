#include "paint/curvechart.h"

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
    QObject::connect(axis, &QValueAxis::rangeChanged, axis, [axis](qreal min, qreal max) {
      const TAxisScale scale = GivenAxis(min, max, false);
      if (scale.step > 0) axis->setTickInterval(scale.step);
      axis->setLabelFormat(QStringLiteral("%.%1f").arg(scale.decimals));
    });
  }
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

void LabelInPowerOfTen(QChart* chart, QValueAxis* values) {
  auto* labels = new QValueAxis;
  labels->setObjectName(QStringLiteral("AxisPowerOfTen"));
  labels->setTickType(QValueAxis::TicksDynamic);
  labels->setTickAnchor(0);
  labels->setTickInterval(0.1);  // on its range of 0..1 until it is shown
  labels->setGridLineVisible(false);
  labels->setMinorGridLineVisible(false);
  labels->setLineVisible(false);
  labels->setVisible(false);
  chart->addAxis(labels, Qt::AlignLeft);
  const auto follow = [values, labels] {
    const TAxisScale scale = GivenAxis(values->min(), values->max(), true);
    const bool powered =
        scale.power != 0 && std::isfinite(values->min()) && std::isfinite(values->max());
    labels->setVisible(powered);
    values->setLabelsVisible(!powered);
    values->setTitleVisible(!powered);
    if (!powered) return;
    const double unit = std::pow(10.0, scale.power);
    labels->setLabelsFont(values->labelsFont());
    labels->setLabelsBrush(values->labelsBrush());
    labels->setTitleFont(values->titleFont());
    labels->setTitleBrush(values->titleBrush());
    labels->setTitleText(
        QString::fromStdString(TitleWithPower(values->titleText().toStdString(), scale.power)));
    // The value axis' own ticks, in the power's units.
    const double step = values->tickInterval() > 0 ? values->tickInterval() : scale.step;
    labels->setTickInterval(step / unit);
    labels->setLabelFormat(QStringLiteral("%.%1f").arg(LabelDecimals(step / unit)));
    labels->setRange(values->min() / unit, values->max() / unit);
  };
  QObject::connect(values, &QValueAxis::rangeChanged, labels, follow);
  QObject::connect(values, &QAbstractAxis::titleTextChanged, labels, follow);
  follow();
}

void SetAxisRange(QValueAxis* axis, double min, double max) {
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
  if (!(xMin <= xMax)) {
    SetAxisRange(chart.axisY, 0, 1);
    SetAxisRange(chart.axisX, 0, 1);
    return;
  }
  ApplyAxisScale(chart.axisY, FittedAxis(yMin, yMax, false));
  SetAxisRange(chart.axisX, xMin, xMax);
}

void ShowPoints(QLineSeries* series, const TCurve& curve, double from, double to, int width) {
  QList<QPointF> points;
  for (size_t i : ReduceToPixelColumns(curve.x, curve.y, from, to, width)) {
    points.append(QPointF(curve.x[i], curve.y[i]));
  }
  series->replace(points);
}

}  // namespace telk
