/*
 * Turns the schematic's drawing data into Qt painting. Packed colours become QColor values, and
 * volume outlines are filled as polygons or ellipses. The builder window's two preview pixmaps,
 * the scale strip and the shape icon, are rendered with these same helpers.
 */
#include "ui/schematicpainter.h"

#include <QPainter>
#include <QPolygon>

namespace telk {

QColor ToQColor(TPackedColour colour) {
  // A negative packed colour means no colour and gives a transparent QColor. Any other value is
  // unpacked into fully opaque red, green and blue.
  if (colour < 0) return QColor(Qt::transparent);
  const TRgb rgb = UnpackColour(colour);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

void PaintVolumeOutline(QPainter& painter, const TVolumeOutline& outline, const QColor& colour) {
  painter.setBrush(colour);
  switch (outline.kind) {
    case TVolumeOutline::Kind::Polygon: {
      // Only the first `count` points of the outline are used, and drawPolygon closes the shape
      // back to the first point.
      QPolygon polygon(outline.count);
      for (int i = 0; i < outline.count; ++i) {
        polygon.setPoint(i, outline.points[static_cast<size_t>(i)].x,
                         outline.points[static_cast<size_t>(i)].y);
      }
      painter.drawPolygon(polygon);
      break;
    }
    case TVolumeOutline::Kind::Ellipse:
      // The ellipse fills the box whose opposite corners are the first two points.
      painter.drawEllipse(QRect(QPoint(outline.points[0].x, outline.points[0].y),
                                QPoint(outline.points[1].x, outline.points[1].y)));
      break;
    case TVolumeOutline::Kind::None:
      break;
  }
}

QPixmap ScaleStripImage(int scale, int width, int height) {
  QPixmap strip(width, height);
  QPainter painter(&strip);
  const std::vector<TPackedColour> colours = ScaleStripColours(scale, width);
  // Pixel column c gets a one-pixel vertical line in the scale's colour number c, so the strip
  // shows `width` colours from left to right.
  for (int c = 0; c < width; ++c) {
    painter.setPen(ToQColor(colours[static_cast<size_t>(c)]));
    painter.drawLine(c, 0, c, height - 1);
  }
  return strip;
}

QPixmap ShapeIconImage(int shape, int size, const QColor& background) {
  QPixmap icon(size, size);
  icon.fill(background);
  QPainter painter(&icon);
  // The pen is the background colour, so the black shape shows no border of another colour.
  painter.setPen(background);
  const int h = (size - 1) / 2;
  PaintVolumeOutline(painter, VolumeOutline(shape, 5, h, 2 * h, h, 1), Qt::black);
  return icon;
}

}  // namespace telk
