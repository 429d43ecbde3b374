/*
 * Turns a volume into pixels and colours. VolumeOutline gives a rectangle, an arrow or an ellipse
 * box around the pixel segment a volume is drawn on. VolumeColour maps the volume's value at a
 * time linearly between its range ends onto one of three colour scales, packed as TPackedColour.
 * ScaleStripColours reuses VolumeColour on a scratch volume to colour a scale strip.
 */
#include "schematic/drawing.h"

#include <algorithm>
#include <cmath>

namespace telk {

TVolumeOutline VolumeOutline(TShape shape, int32_t size, int x1, int y1, int x2, int y2) {
  TVolumeOutline outline;
  const long long dx = x2 - x1, dy = y2 - y1;
  const long long squared = dx * dx + dy * dy;
  if (squared == 0) return outline;
  const double inv = 1.0 / std::sqrt(static_cast<double>(squared));
  const double ux = static_cast<double>(dx) * inv;
  const double uy = static_cast<double>(dy) * inv;
  // The products are truncated as formed, in extended precision.
  const int p = PixelCoordinate(static_cast<long double>(size) * static_cast<long double>(ux));
  const int q = PixelCoordinate(static_cast<long double>(size) * static_cast<long double>(uy));
  switch (shape) {
    case TShape::Rectangle:
      outline.kind = TVolumeOutline::Kind::Polygon;
      outline.points = {{{x1 + q, y1 - p}, {x1 - q, y1 + p}, {x2 - q, y2 + p}, {x2 + q, y2 - p}}};
      outline.count = 4;
      break;
    case TShape::Arrow:
      outline.kind = TVolumeOutline::Kind::Polygon;
      // The tail matches the rectangle's; the shoulders sit size back from (x2, y2) along the
      // direction and size out to each side, and the tip is (x2, y2) itself.
      outline.points = {{{x1 + q, y1 - p},
                         {x1 - q, y1 + p},
                         {x2 - q - p, y2 + p - q},
                         {x2, y2},
                         {x2 + q - p, y2 - p - q}}};
      outline.count = 5;
      break;
    case TShape::Circle: {
      const double cx = x1 + 0.5 * static_cast<double>(dx);
      const double cy = y1 + 0.5 * static_cast<double>(dy);
      // h is half the segment length (0.5 / inv), so the ellipse is the circle whose diameter is
      // the segment: the example above gives the box (0,−5) to (10,5).
      const double h = 0.5 / inv;
      outline.kind = TVolumeOutline::Kind::Ellipse;
      outline.points[0] = {PixelCoordinate(cx - h), PixelCoordinate(cy - h)};
      outline.points[1] = {PixelCoordinate(cx + h), PixelCoordinate(cy + h)};
      outline.count = 2;
      break;
    }
    default:
      break;
  }
  return outline;
}

TRgb UnpackColour(TPackedColour colour) {
  return {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};
}

namespace {

// A colour step: truncated, and held to 0..255 so that values outside the range saturate.
long long Step(double k) {
  if (std::isnan(k)) return 0;
  return static_cast<long long>(std::trunc(std::clamp(k, 0.0, 255.0)));
}

}  // namespace

TPackedColour VolumeColour(const TVol& volume, double t, TColourScale scale) {
  const double v = volume.ValueIntercept + volume.ValueSlope * t;
  const double min = volume.RangeMin, max = volume.RangeMax;
  const bool flat = !(max != min);
  switch (scale) {
    case TColourScale::BlueToWhite:
    case TColourScale::Grey: {
      // k rises from 0 to 255 over the range. BlueToWhite packs red = green = k with blue 255;
      // Grey packs k into all three channels (65793 = 1 + 256 + 65536).
      const long long k = flat ? 0 : Step(255.0 * ((v - min) / (max - min)));
      return static_cast<TPackedColour>(scale == TColourScale::BlueToWhite ? k * 257 + 255 * 65536
                                                                           : k * 65793);
    }
    case TColourScale::Bands: {
      if (flat) return 65792;  // the lowest colour of the lower band
      // The range is cut into thirds at c1 and c2, computed in float, and a value exactly at a cut
      // falls into the lower band. Traced through the packing: the low band runs red 0..255 with
      // green and blue 1; the middle keeps red 255 and blue 1 while green runs 0..255; the top
      // keeps red and green 255 while blue runs 0..255.
      const float w = static_cast<float>((max - min) * (1.0 / 3.0));
      const float c1 = static_cast<float>(min + w);
      const float c2 = static_cast<float>(c1 + w);
      if (v > c2) return static_cast<TPackedColour>(65535 + 65536 * Step((v - c2) * 255 / w));
      if (v > c1) return static_cast<TPackedColour>(65791 + 256 * Step((v - c1) * 255 / w));
      return static_cast<TPackedColour>(65792 + Step((v - min) * 255 / w));
    }
    default:
      // An unknown scale gives -1, no colour.
      return -1;
  }
}

std::vector<TPackedColour> ScaleStripColours(TColourScale scale, int width) {
  TVol scratch;
  scratch.RangeMin = 0.0;
  scratch.RangeMax = 1.0;
  scratch.ValueSlope = width > 0 ? 1.0 / width : 0.0;  // the line through (0, 0) and (width, 1)
  std::vector<TPackedColour> colours;
  // A width of 0 or less gives no colours; the last column shows (width − 1) / width, never 1
  // itself.
  for (int c = 0; c < width; ++c) colours.push_back(VolumeColour(scratch, c, scale));
  return colours;
}

}  // namespace telk
