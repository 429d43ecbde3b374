/*
 * Turns a schematic model into pictures through QPainter, so one code path serves both images and
 * vector painters. RenderFrame makes a white image and hands it to PaintFrame. PaintFrame first
 * brings the model's values to time t from the animation table, then computes the transform,
 * paints the optional legend strip, and calls PaintSchematic in the schematic's own clipped
 * rectangle. PaintSchematic draws the connectors, then the filled volumes, then the labels. The
 * remaining functions make the builder's preview images and encode or write PNG files.
 */
#include "paint/schematicpainter.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "animation/explore.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"

namespace telk {

QColor ToQColor(TPackedColour colour) {
  // A negative packed colour means no fill: the outline is then drawn only with the pen.
  if (colour < 0) return QColor(Qt::transparent);
  const TRgb rgb = UnpackColour(colour);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

void PaintVolumeOutline(QPainter& painter, const TVolumeOutline& outline, const QColor& colour) {
  painter.setBrush(colour);
  switch (outline.kind) {
    case TVolumeOutline::Kind::Polygon: {
      // Only the first `count` points are read, so `points` must hold at least that many.
      QPolygon polygon(outline.count);
      for (int i = 0; i < outline.count; ++i) {
        polygon.setPoint(i, outline.points[static_cast<size_t>(i)].x,
                         outline.points[static_cast<size_t>(i)].y);
      }
      painter.drawConvexPolygon(polygon);  // rectangles and arrows are convex: the faster fill
      break;
    }
    case TVolumeOutline::Kind::Ellipse:
      // The ellipse is the one inscribed in the rectangle spanned by the first two points as
      // opposite corners.
      painter.drawEllipse(QRect(QPoint(outline.points[0].x, outline.points[0].y),
                                QPoint(outline.points[1].x, outline.points[1].y)));
      break;
    case TVolumeOutline::Kind::None:
      break;
  }
}

QImage ScaleStripImage(TColourScale scale, int width, int height) {
  QImage strip(width, height, QImage::Format_RGB32);
  QPainter painter(&strip);
  // The scale gives one colour per pixel column, and each column is drawn as a full-height line.
  // The strip therefore runs through the scale from left to right across the width.
  const std::vector<TPackedColour> colours = ScaleStripColours(scale, width);
  for (int c = 0; c < width; ++c) {
    painter.setPen(ToQColor(colours[static_cast<size_t>(c)]));
    painter.drawLine(c, 0, c, height - 1);
  }
  return strip;
}

QImage ShapeIconImage(TShape shape, int size, const QColor& background) {
  QImage icon(size, size, QImage::Format_RGB32);
  icon.fill(background);
  QPainter painter(&icon);
  painter.setPen(background);
  // For a size of 16, h is 7, so the outline gets 5, 7, 14, 7, 1. The pen is the background
  // colour, so the shape's edge blends into the ground.
  const int h = (size - 1) / 2;
  PaintVolumeOutline(painter, VolumeOutline(shape, 5, h, 2 * h, h, 1), Qt::black);
  return icon;
}

std::string PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save and an empty result both give an empty string, which SavePng turns into an
  // Error.
  if (!image.save(&buffer, "PNG") || bytes.isEmpty()) return {};
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void SavePng(const QImage& image, const std::string& path) {
  const std::string bytes = PngBytes(image);
  // The check comes first so that no file is touched for an image that cannot be encoded.
  if (bytes.empty()) throw Error("Не удалось записать файл \"" + path + "\": рисунок пуст");
  WriteFileAtomically(path, bytes);
}

QColor SchematicBackground() { return QColor(Qt::white); }

namespace {

void PaintLabels(QPainter& painter, const TSchematicModel& model,
                 const TSchematicTransform& transform) {
  QFont font = painter.font();
  font.setPixelSize(LabelPixelSize(model, transform));
  painter.setFont(font);
  const QFontMetrics metrics(font);
  // ComponentLabels sizes each label's box through this callback: the text's width plus 2 pixels
  // by the line height. The metrics come from the same font that draws the labels, so the boxes
  // fit the drawn text.
  const auto measure = [&](const std::string& text) {
    const QRect box = metrics.boundingRect(QString::fromStdString(text));
    return std::pair<int, int>(box.width() + 2, metrics.height());
  };
  painter.setPen(QColor(0, 0, 128));
  // Without a device the size is an invalid QSize, whose width and height are both -1.
  const QSize size = painter.device() != nullptr
                         ? QSize(painter.device()->width(), painter.device()->height())
                         : QSize();
  for (const TLabel& label :
       ComponentLabels(model, transform, size.width(), size.height(), measure)) {
    painter.drawText(QRect(label.X, label.Y, label.Width, label.Height), Qt::AlignCenter,
                     QString::fromStdString(label.Text));
  }
}

}  // namespace

void PaintSchematic(QImage& image, const TSchematicModel& model,
                    const TSchematicTransform& transform, double t, bool labels) {
  QPainter painter(&image);
  PaintSchematic(painter, model, transform, t, labels);
}

void PaintSchematic(QPainter& painter, const TSchematicModel& model,
                    const TSchematicTransform& transform, double t, bool labels) {
  // The pen, brush and font set below are undone by restore, so the caller's painter state is
  // kept.
  painter.save();
  painter.setPen(QPen(QColor(160, 160, 160), 1));
  // Connectors are drawn before the volumes, so a volume covers the ends of the lines that meet
  // it.
  DrawConnectors(model, transform,
                 [&](TPixel from, TPixel to) { painter.drawLine(from.x, from.y, to.x, to.y); });
  painter.setPen(Qt::black);
  DrawSchematic(model, transform, t, [&](const TVolumeOutline& outline, TPackedColour colour) {
    PaintVolumeOutline(painter, outline, ToQColor(colour));
  });
  if (labels) PaintLabels(painter, model, transform);
  painter.restore();
}

void PaintLegend(QPainter& painter, const std::vector<TShowScale>& entries, char sep) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // Each entry takes a 150-pixel column; for example, entry 2 starts at x 300. The name sits at
    // x0+20, the 119×15 strip at (x0+10, 20), and the range's minimum and maximum at x0+10 and
    // x0+120 under it.
    const int x0 = 150 * static_cast<int>(i);
    const TShowScale& e = entries[i];
    painter.setPen(Qt::black);
    const int ascent = painter.fontMetrics().ascent();
    painter.drawText(x0 + 20, 1 + ascent, QString::fromStdString(e.Name));
    painter.drawImage(
        x0 + 10, 20,
        ScaleStripImage(static_cast<TColourScale>(std::clamp(Stored(e.Scale), 0, 2)), 119, 15));
    painter.drawText(x0 + 10, 38 + ascent, QString::fromStdString(FormatReal(e.Minimum, sep)));
    painter.drawText(x0 + 120, 38 + ascent, QString::fromStdString(FormatReal(e.Maximum, sep)));
  }
}

QSize FrameSize(QSize schematicSize, bool withLegend) {
  // For example, a 640×480 schematic with the legend gives a 640×537 frame.
  return {schematicSize.width(), schematicSize.height() + (withLegend ? kLegendHeight : 0)};
}

void PaintFrame(QPainter& painter, TSchematicModel& model, const TAnimationTable& table, double t,
                QSize schematicSize, bool withLegend, char sep, const TFrameLook& look) {
  TPlaybackState state;
  // When Play prepares the state, its time is set to t before SearchInterval, so the interval
  // searched is the one holding t.
  if (Play(state, model, table)) {
    state.T = t;
    SearchInterval(state, model, table);
  } else if (table.DataRows() == 1) {
    // One record (a steady state, a file of one edit): every frame shows it as it is.
    const double only = AnimationNumber(table, 0, 0);
    ComputeValueLines(model, table, 0, only, only);
  }
  TSchematicTransform transform;
  // The transform is computed after the model's values are set, and only from the schematic's
  // size. The legend strip therefore never shrinks the schematic.
  RecomputeTransform(transform, model, schematicSize.width(), schematicSize.height(), look.View);
  painter.save();
  if (withLegend) {
    painter.fillRect(QRect(0, 0, schematicSize.width(), kLegendHeight), Qt::white);
    PaintLegend(painter, LegendEntries(model), sep);
    // After this shift, the clip and fill below address the schematic's rectangle beneath the
    // legend, starting at 0,0.
    painter.translate(0, kLegendHeight);
  }
  // The schematic within its own rectangle, as on its own image.
  painter.setClipRect(QRect(QPoint(0, 0), schematicSize));
  painter.fillRect(QRect(QPoint(0, 0), schematicSize), SchematicBackground());
  PaintSchematic(painter, model, transform, t, look.Labels);
  painter.restore();
}

QImage RenderFrame(TSchematicModel& model, const TAnimationTable& table, double t,
                   QSize schematicSize, bool withLegend, char sep, const TFrameLook& look) {
  QImage frame(FrameSize(schematicSize, withLegend), QImage::Format_RGB32);
  frame.fill(Qt::white);
  QPainter painter(&frame);
  PaintFrame(painter, model, table, t, schematicSize, withLegend, sep, look);
  return frame;
}

}  // namespace telk
