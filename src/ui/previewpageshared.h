#pragma once

#include <QColor>
#include <QLineSeries>
#include <array>

#include "preview/curve.h"

// What the files of the page "Предварительный просмотр" share.
namespace telk::previewpage {

inline const std::array<QColor, 6> kSeriesColours = {Qt::red,  Qt::green, Qt::yellow,
                                                     Qt::blue, Qt::white, Qt::gray};

// The curve's points reduced to the chart's width, handed to the series.
inline void ShowPoints(QLineSeries* series, const TCurve& curve, double from, double to,
                       int width) {
  QList<QPointF> points;
  for (size_t i : ReduceToPixelColumns(curve.x, curve.y, from, to, width)) {
    points.append(QPointF(curve.x[i], curve.y[i]));
  }
  series->replace(points);
}

}  // namespace telk::previewpage
