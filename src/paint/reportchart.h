#pragma once

#include <QRectF>
#include <QSize>
#include <cstddef>
#include <string>
#include <vector>

#include "paint/charttypes.h"

class QPainter;

namespace telk {

// The chart of time histories the preview page shows, drawn into `area` of the painter: the
// calculation's curves in the program's colours, each run's in its curve's colour and a line
// style of its own, the legend naming them, the value axis titled. The chart is laid out by
// Qt's events, so an application object must exist and its events are handled here.
void PaintCurveChart(QPainter& painter, const QRectF& area, const TChartCurves& curves,
                     const TChartLook& look);

// Page `page` (from 0) of `count` of a report: the page's title, its charts in a grid (one or
// two across), and at the foot the report's title and "Страница k из n".
void PaintReportPage(QPainter& painter, QSize size, const std::string& reportTitle,
                     const TChartPage& wanted, size_t page, size_t count,
                     const std::vector<TChartCurves>& charts);

}  // namespace telk
