#pragma once

#include <QColor>
#include <QPixmap>

#include "schematic/drawing.h"

class QPainter;

namespace telk {

QColor ToQColor(TPackedColour colour);

// Fills the outline in the colour with the painter's current pen.
void PaintVolumeOutline(QPainter& painter, const TVolumeOutline& outline, const QColor& colour);

// The preview images of the builder window: the strip of a colour scale, the icon of a shape.
QPixmap ScaleStripImage(int scale, int width, int height);
QPixmap ShapeIconImage(int shape, int size, const QColor& background);

}  // namespace telk
