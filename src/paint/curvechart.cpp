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
      const double step = NiceTickStep(max - min, 8);
      if (step > 0) axis->setTickInterval(step);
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

void SetAxisRange(QValueAxis* axis, double min, double max) {
  if (min == max) {  // a flat curve: a unit band around it (wider where a unit is lost)
    const double pad = std::max(0.5, std::abs(min) * 1e-6);
    min -= pad;
    max += pad;
  }
  const double step = NiceTickStep(max - min, 8);
  if (step > 0) axis->setTickInterval(step);
  axis->setRange(min, max);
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
  SetAxisRange(chart.axisY, yMin, yMax);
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
