#include "paint/reportchart.h"

#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "paint/curvechart.h"

namespace telk {

namespace {

const QColor kLimitColour(160, 0, 0);
const QColor kEventColour(40, 40, 40);

// The chart's plot area in the painter, and how values map into it.
struct TPlotPlace {
  QRectF area;
  double xMin, xMax, yMin, yMax;
  double X(double x) const { return area.left() + (x - xMin) / (xMax - xMin) * area.width(); }
  double Y(double y) const { return area.bottom() - (y - yMin) / (yMax - yMin) * area.height(); }
};

// The lines at values and times over the plot area, each with its label inside the area: a
// limit's above its line at the right, an event's beside its line at the top.
void PaintMarks(QPainter& painter, const TPlotPlace& place, const TChartLook& look) {
  painter.save();
  painter.setClipRect(place.area);
  QFont font = painter.font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  for (const TMark& limit : look.limits) {
    const double y = place.Y(limit.at);
    painter.setPen(QPen(kLimitColour, 1.5, Qt::DashLine));
    painter.drawLine(QPointF(place.area.left(), y), QPointF(place.area.right(), y));
    const QString label = QString::fromStdString(limit.label);
    const double width = metrics.horizontalAdvance(label);
    painter.drawText(QPointF(place.area.right() - width - 4, y - metrics.descent() - 2), label);
  }
  for (const TMark& event : look.events) {
    const double x = place.X(event.at);
    painter.setPen(QPen(kEventColour, 1.2, Qt::DashDotLine));
    painter.drawLine(QPointF(x, place.area.top()), QPointF(x, place.area.bottom()));
    painter.drawText(QPointF(x + 3, place.area.top() + metrics.ascent() + 2),
                     QString::fromStdString(event.label));
  }
  painter.restore();
}

QString Figure(const std::optional<double>& value) {
  return value ? QString::number(*value, 'g', 4) : QStringLiteral("—");
}

// The accuracy table under a chart: a line per curve, its AA and WF against the measurement.
// Returns the height it takes at the cell's foot (0 without a table).
double AccuracyTableHeight(const QPainter& painter, const TChartCurves& chart) {
  if (chart.accuracy.empty()) return 0;
  const QFontMetricsF metrics(painter.font());
  return (static_cast<double>(chart.accuracy.size()) + 1) * metrics.height() + 6;
}

void PaintAccuracyTable(QPainter& painter, const QRectF& area, const TChartCurves& chart) {
  painter.save();
  const QFontMetricsF metrics(painter.font());
  const double line = metrics.height();
  const double curveWidth = area.width() * 0.6;
  const double figureWidth = area.width() * 0.2;
  painter.setPen(QColor(60, 60, 60));
  painter.drawLine(area.topLeft() + QPointF(0, 2), area.topRight() + QPointF(0, 2));
  double y = area.top() + 4;
  const auto row = [&](const QString& curve, const QString& aa, const QString& wf) {
    painter.drawText(QRectF(area.left(), y, curveWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(curve, Qt::ElideMiddle, curveWidth - 4));
    painter.drawText(QRectF(area.left() + curveWidth, y, figureWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, aa);
    painter.drawText(QRectF(area.left() + curveWidth + figureWidth, y, figureWidth, line),
                     Qt::AlignRight | Qt::AlignVCenter, wf);
    y += line;
  };
  QFont bold = painter.font();
  bold.setBold(true);
  painter.setFont(bold);
  row(QStringLiteral("Точность по «%1»").arg(QString::fromStdString(chart.measurement)),
      QStringLiteral("AA"), QStringLiteral("WF, Гц"));
  bold.setBold(false);
  painter.setFont(bold);
  for (const TAccuracyLine& accuracy : chart.accuracy) {
    row(QString::fromStdString(accuracy.curve), Figure(accuracy.aa), Figure(accuracy.wf));
  }
  painter.restore();
}

QString Capitalised(const std::string& text) {
  QString shown = QString::fromStdString(text);
  if (!shown.isEmpty()) shown[0] = shown[0].toUpper();
  return shown;
}

}  // namespace

void PaintCurveChart(QPainter& painter, const QRectF& area, const TChartCurves& curves,
                     const TChartLook& look) {
  // The chart as the preview page draws it: its colours over the window's own background.
  TCurveChart chart = MakeCurveChart(QGuiApplication::palette().window());
  QGraphicsScene scene;
  scene.addItem(chart.chart);  // the scene owns it
  chart.chart->resize(area.size());
  if (!look.title.empty()) chart.chart->setTitle(QString::fromStdString(look.title));
  // A picture on its own says what its time axis is: the files' time is in seconds whatever
  // the units of the values.
  chart.axisX->setTitleText(QStringLiteral("Время, s"));

  TCurveRange range;
  for (const TDrawnCurve& curve : curves.curves) range.Include(curve.points);
  // A limit line shows on a chart whose range is fitted.
  for (const TMark& limit : look.limits) {
    range.yMin = std::min(range.yMin, limit.at);
    range.yMax = std::max(range.yMax, limit.at);
  }
  range.FitAxes(chart);
  if (look.x) SetAxisRange(chart.axisX, look.x->min, look.x->max);
  // The values in a power of ten where they are far from 1: the curves, the limits and the
  // axis drawn in it, the title naming it.
  const TAxisScale values =
      look.y ? GivenAxis(look.y->min, look.y->max, true) : FittedAxis(range.yMin, range.yMax, true);
  const double unit = std::pow(10.0, values.power);
  ApplyAxisScale(chart.axisY,
                 {values.min / unit, values.max / unit, values.step / unit, values.decimals, 0});
  const std::string axisTitle = TitleWithPower(curves.axisTitle, values.power);
  const std::string axisBrief = TitleWithPower(curves.axisBrief, values.power);
  chart.axisY->setTitleText(Capitalised(axisTitle));
  // Its labels by the rule of every chart (the values are in the power's units already).
  LabelValueAxis(chart.chart, chart.axisY, false);
  TChartLook shown = look;
  for (TMark& limit : shown.limits) limit.at /= unit;

  const int width = std::max(1, static_cast<int>(area.width()));
  std::vector<bool> used(chart.series.size(), false);
  for (const TDrawnCurve& curve : curves.curves) {
    QLineSeries* series = nullptr;
    if (curve.run == 0 && curve.colour < chart.series.size() && !used[curve.colour]) {
      series = chart.series[curve.colour];
      used[curve.colour] = true;
    } else {
      series = new QLineSeries;
      series->setPen(RunPen(curve.colour, curve.run == 0 ? 0 : curve.run - 1));
      chart.chart->addSeries(series);
      series->attachAxis(chart.axisX);
      series->attachAxis(chart.axisY);
    }
    series->setName(QString::fromStdString(curve.title));
    if (values.power == 0) {
      ShowPoints(series, curve.points, chart.axisX->min(), chart.axisX->max(), width);
    } else {
      TCurve scaled = curve.points;
      ScaleCurve(scaled, 1 / unit, 0);
      ShowPoints(series, scaled, chart.axisX->min(), chart.axisX->max(), width);
    }
  }
  for (size_t k = 0; k < chart.series.size(); ++k) {
    if (!used[k]) chart.chart->removeSeries(chart.series[k]);
  }
  // A picture on its own names its curves.
  chart.chart->legend()->setVisible(true);
  // The chart lays out its title, legend and axis labels when the events that ask for it are
  // handled, as a window would before it paints.
  QCoreApplication::processEvents();
  // A title longer than the axis is cut short, its unit first: the shorter one then, in
  // smaller letters when even it does not fit.
  // (The chart keeps a little of the axis' length for itself: nine tenths of it are the room.)
  const auto overflow = [&] {
    return QFontMetricsF(chart.axisY->titleFont()).horizontalAdvance(chart.axisY->titleText()) /
           (0.9 * chart.chart->plotArea().height());
  };
  if (overflow() > 1) {
    chart.axisY->setTitleText(Capitalised(axisBrief));
    if (const double over = overflow(); over > 1) {
      QFont font = chart.axisY->titleFont();
      font.setPointSizeF(std::max(6.0, font.pointSizeF() / over * 0.95));
      chart.axisY->setTitleFont(font);
    }
    QCoreApplication::processEvents();
  }
  scene.render(&painter, area, QRectF(QPointF(0, 0), area.size()));

  const QRectF plot = chart.chart->plotArea().translated(area.topLeft());
  PaintMarks(painter,
             {plot, chart.axisX->min(), chart.axisX->max(), chart.axisY->min(), chart.axisY->max()},
             shown);
}

void PaintReportPage(QPainter& painter, QSize size, const std::string& reportTitle,
                     const TChartPage& wanted, size_t page, size_t count,
                     const std::vector<TChartCurves>& charts) {
  const double margin = 28, gap = 12;
  QFont titleFont = painter.font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.6);
  QFont footFont = painter.font();
  footFont.setPointSizeF(footFont.pointSizeF() * 0.85);
  const QFontMetricsF titleMetrics(titleFont), footMetrics(footFont);

  painter.setPen(Qt::black);
  painter.setFont(titleFont);
  const QRectF titleBox(margin, margin, size.width() - 2 * margin, titleMetrics.height());
  painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(wanted.title));
  painter.setFont(footFont);
  const QRectF footBox(margin, size.height() - margin - footMetrics.height(),
                       size.width() - 2 * margin, footMetrics.height());
  painter.drawText(footBox, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(reportTitle));
  painter.drawText(footBox, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Страница %1 из %2").arg(page + 1).arg(count));
  if (wanted.accuracy) {
    painter.drawText(footBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("AA всего на странице: %1").arg(Figure(wanted.accuracy)));
  }

  // One chart across a page of one or two; two across from three on.
  const size_t shown = std::min(wanted.charts.size(), charts.size());
  if (shown == 0) return;
  const size_t across = shown <= 2 ? 1 : 2;
  const size_t down = (shown + across - 1) / across;
  const QRectF field(margin, titleBox.bottom() + gap, size.width() - 2 * margin,
                     footBox.top() - gap - titleBox.bottom() - gap);
  const double cellWidth = std::floor((field.width() - gap * (across - 1)) / across);
  const double cellHeight = std::floor((field.height() - gap * (down - 1)) / down);
  for (size_t k = 0; k < shown; ++k) {
    const QRectF cell(field.left() + (k % across) * (cellWidth + gap),
                      field.top() + (k / across) * (cellHeight + gap), cellWidth, cellHeight);
    const double table = AccuracyTableHeight(painter, charts[k]);
    PaintCurveChart(painter, cell.adjusted(0, 0, 0, -table), charts[k], wanted.charts[k]);
    if (table > 0) {
      PaintAccuracyTable(painter, QRectF(cell.left(), cell.bottom() - table, cell.width(), table),
                         charts[k]);
    }
  }
}

}  // namespace telk
