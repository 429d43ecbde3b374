/*
 * Builds the preview's chart panel: a chart view with rubber-band zoom, time and value read-outs,
 * a runs label, and buttons for auto scale, saving the picture and saving curves. The chart and
 * its axes come from MakeCurveChart. Axis range changes, series clicks, mouse moves and the
 * auto-scale and save-curves buttons are passed on as this panel's signals, while saving the
 * picture runs here through the page services. FitAxes sets the axes with fitting_ raised, so its
 * own range change is not reported as the user's.
 */
#include "ui/previewchart.h"

#include <QChart>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "paint/curvechart.h"
#include "paint/picturefile.h"
#include "paint/schematicpainter.h"
#include "preview/curve.h"
#include "shell/numbertext.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"

namespace telk {

void SaveChartPicture(QChartView& view, const std::string& path) {
  // A PNG is grabbed as the widget shows on screen; other kinds render the view into the painter
  // SavePicture provides, at the view's size.
  if (PictureKindOf(path) == TPictureKind::Png) {
    SavePng(view.grab().toImage(), path);
    return;
  }
  SavePicture(path, view.size(), [&](QPainter& painter) { view.render(&painter); });
}

void TPreviewChartView::mouseMoveEvent(QMouseEvent* event) {
  // The position is sent before the base class handles the move, so rubber-band zoom still works.
  emit MouseMoved(event->position());
  QChartView::mouseMoveEvent(event);
}

TPreviewChart::TPreviewChart(TPageServices& services, QWidget* parent)
    : QWidget(parent), services_(services) {
  setObjectName(QStringLiteral("Panel55"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  // The chart's background follows the panel's window colour.
  TCurveChart made = MakeCurveChart(palette().window());
  axisX_ = made.axisX;
  axisY_ = made.axisY;
  axisX_->setTitleText(QStringLiteral("Время, s"));  // the files' time, whatever the units
  LabelValueAxis(made.chart, axisY_, true);
  Series = made.series;
  for (QLineSeries* series : Series) {
    // Each series is captured on its own, so a click reports that series' name.
    connect(series, &QLineSeries::clicked, this,
            [this, series] { emit SeriesClicked(series->name()); });
  }
  Chart1 = Named<TPreviewChartView>("Chart1", made.chart, this);
  Chart1->setRubberBand(QChartView::RectangleRubberBand);  // zoom with the mouse
  Chart1->setCursor(Qt::CrossCursor);
  Chart1->setMouseTracking(true);
  connect(Chart1, &TPreviewChartView::MouseMoved, this, &TPreviewChart::MouseMoved);
  // Range changes made while fitting_ is set are not reported as RangeChanged.
  connect(axisX_, &QValueAxis::rangeChanged, this, [this] {
    if (!fitting_) emit RangeChanged();
  });

  Label60 = Named<QLabel>("Label60", this);  // empty until the mouse is over the chart
  Label61 = Named<QLabel>("Label61", this);
  auto* autoScale = Named<QPushButton>("AutoScaleButton", QStringLiteral("Авто масштаб"), this);
  auto* saveImage =
      Named<QPushButton>("SaveChartButton", QStringLiteral("Сохранить рисунок"), this);
  auto* saveCurves =
      Named<QPushButton>("SaveCurvesButton", QStringLiteral("Сохранить кривые"), this);
  auto* strip = new QHBoxLayout;
  strip->addWidget(Label60);
  strip->addSpacing(20);
  strip->addWidget(Label61);
  strip->addStretch(1);
  strip->addWidget(autoScale);
  strip->addWidget(saveImage);
  strip->addWidget(saveCurves);
  LabelRuns = Named<QLabel>("LabelRuns", QString(), this);
  LabelRuns->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Chart1, 1);
  layout->addWidget(LabelRuns);
  layout->addLayout(strip);
  connect(autoScale, &QPushButton::clicked, this, &TPreviewChart::AutoScaleAsked);
  // Only saving the image is wrapped by Command, so its error becomes a message; auto scale and
  // saving curves are left to whoever connects the signals.
  connect(saveImage, &QPushButton::clicked, this, services_.Command([this] { SaveImage(); }));
  connect(saveCurves, &QPushButton::clicked, this, &TPreviewChart::SaveCurvesAsked);
}

QChart* TPreviewChart::Chart() const { return Chart1->chart(); }

int TPreviewChart::PlotWidth() const {
  // At least 1, even while the plot area has no width yet.
  return std::max(1, static_cast<int>(Chart()->plotArea().width()));
}

void TPreviewChart::FitAxes(const TCurveRange& range) {
  // fitting_ is handed to TProgramChange for this call's scope, so the range changes made by
  // range.FitAxes are not emitted as RangeChanged.
  const TProgramChange change(fitting_);
  TCurveChart chart{Chart(), axisX_, axisY_, Series};
  range.FitAxes(chart);
}

QPointF TPreviewChart::ShowValuesAt(QPointF position) {
  const QRectF area = Chart()->plotArea();
  const QPointF topLeft = Chart()->mapToValue(area.topLeft());
  const QPointF bottomRight = Chart()->mapToValue(area.bottomRight());
  // The mouse position is in viewport pixels; the inverted viewport transform brings it to scene
  // coordinates, where the plot area is given.
  const QPointF at = Chart1->viewportTransform().inverted().map(position);
  // Each axis pairs the plot area's edge pixels with the values there; the y pair starts at the
  // bottom because pixel y grows downwards while values grow upwards.
  const double time = ValueAtPixel(at.x(), area.left(), topLeft.x(), area.right(), bottomRight.x());
  const double value =
      ValueAtPixel(at.y(), area.bottom(), bottomRight.y(), area.top(), topLeft.y());
  const char sep = LocaleDecimalSeparator();
  Label60->setText(ToQString(FormatReal(time, sep)));
  Label61->setText(ToQString(FormatReal(value, sep)));
  // The caller gets the time and value as numbers besides the labels.
  return {time, value};
}

void TPreviewChart::SaveImage() {
  const QString path =
      services_.AskFileToSave(QStringLiteral("Сохраняем рисунок (PNG, SVG или PDF)"), chartFile_,
                              QStringLiteral("chart.png"));
  if (path.isEmpty()) return;
  // An empty path means the user cancelled or declined overwriting.
  SaveChartPicture(*Chart1, ToStdString(path));
}

}  // namespace telk
