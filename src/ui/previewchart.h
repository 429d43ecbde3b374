#pragma once

#include <QChartView>
#include <QWidget>
#include <array>
#include <string>

class QLabel;
class QLineSeries;
class QValueAxis;

namespace telk {

class TPageServices;
struct TCurveRange;

// A chart view that reports the mouse, so that its page can read the values out.
class TPreviewChartView final : public QChartView {
  Q_OBJECT
 public:
  using QChartView::QChartView;

 signals:
  void MouseMoved(QPointF position);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
};

// Saves what a chart view shows: by the name's ending a PNG of its pixels, or an SVG or a PDF
// of the same picture with its lines and texts as vectors.
void SaveChartPicture(QChartView& view, const std::string& path);

// The chart half of the page "Предварительный просмотр": the chart of time histories (zoomed
// with the mouse), the mouse's time and value under it, "Авто масштаб", "Сохранить рисунок"
// and "Сохранить кривые". It draws what its page hands it; the page knows the curves.
class TPreviewChart final : public QWidget {
  Q_OBJECT
 public:
  TPreviewChart(TPageServices& services, QWidget* parent);

  TPreviewChartView* Chart1 = nullptr;
  std::array<QLineSeries*, 6> Series{};  // the table's curves, in the program's colours
  QLabel* Label60 = nullptr;             // the mouse's time
  QLabel* Label61 = nullptr;             // the mouse's value
  QLabel* LabelRuns = nullptr;           // every run's values at the mouse's time

  QChart* Chart() const;
  QValueAxis* AxisX() const { return axisX_; }
  QValueAxis* AxisY() const { return axisY_; }
  // The plot area's width in pixels: what the curves are reduced to.
  int PlotWidth() const;
  // Fits the axes to the range (a zoom's RangeChanged is not sent for it).
  void FitAxes(const TCurveRange& range);
  // The time and value under the mouse's place, shown under the chart.
  QPointF ShowValuesAt(QPointF position);
  void SaveImage();  // the chart as PNG, SVG or PDF

 signals:
  // The user zoomed: the page shows the curves' detail in the new range.
  void RangeChanged();
  void MouseMoved(QPointF position);
  void SeriesClicked(const QString& title);
  void AutoScaleAsked();
  void SaveCurvesAsked();

 private:
  TPageServices& services_;
  QValueAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  bool fitting_ = false;
  QString chartFile_;  // the picture saved last in this run
};

}  // namespace telk
