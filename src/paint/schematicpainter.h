#pragma once

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

#include "animation/animation.h"
#include "animation/view.h"
#include "schematic/drawing.h"

class QPainter;

namespace telk {

QColor ToQColor(TPackedColour colour);

// Fills the outline in the colour with the painter's current pen.
void PaintVolumeOutline(QPainter& painter, const TVolumeOutline& outline, const QColor& colour);

// The preview images of the builder window: the strip of a colour scale, the icon of a shape.
QImage ScaleStripImage(TColourScale scale, int width, int height);
QImage ShapeIconImage(TShape shape, int size, const QColor& background);

// How a frame is drawn besides the schematic itself: the view's fit and zoom, and the
// components' numbers ("Номера").
struct TFrameLook {
  TViewOptions View;
  bool Labels = false;
};

// Paints every volume of the schematic at time t over what the image holds, with the
// components' numbers when asked.
void PaintSchematic(QImage& image, const TSchematicModel& model,
                    const TSchematicTransform& transform, double t, bool labels = false);
// The same with any painter: an image's, or an SVG's or a PDF's, whose lines stay vectors.
void PaintSchematic(QPainter& painter, const TSchematicModel& model,
                    const TSchematicTransform& transform, double t, bool labels = false);

// Height of the legend strip.
inline constexpr int kLegendHeight = 57;

// Paints the legend entries: name, colour strip, the range's two ends.
void PaintLegend(QPainter& painter, const std::vector<TShowScale>& entries, char decimalSeparator);

// The image as the bytes of a PNG file; empty when it cannot be encoded (a null image).
std::string PngBytes(const QImage& image);

// Writes the image as a PNG file through a temporary file (Error names the file, also for an
// image that cannot be encoded).
void SavePng(const QImage& image, const std::string& path);

// The background the schematic is drawn on.
QColor SchematicBackground();

// The frame at time t of an animation, prepared from its table as Play and the track bar do:
// the schematic in an image of the given size, the legend strip above it when asked.
QImage RenderFrame(TSchematicModel& model, const TAnimationTable& table, double t,
                   QSize schematicSize, bool withLegend, char decimalSeparator,
                   const TFrameLook& look = {});
// The same frame painted with any painter (see PaintSchematic); FrameSize tells its size.
void PaintFrame(QPainter& painter, TSchematicModel& model, const TAnimationTable& table, double t,
                QSize schematicSize, bool withLegend, char decimalSeparator,
                const TFrameLook& look = {});
QSize FrameSize(QSize schematicSize, bool withLegend);

}  // namespace telk
