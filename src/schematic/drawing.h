#pragma once

#include <array>
#include <cstdint>

#include "schematic/series.h"

namespace telk {

struct TPixel {
  int x = 0;
  int y = 0;
  bool operator==(const TPixel&) const = default;
};

// A pixel coordinate of a real, truncated toward zero. Held within 2^24 pixels either way,
// far beyond any screen, so that a huge value or NaN (from a damaged model file) never
// makes an undefined integer; NaN gives 0.
inline int PixelCoordinate(long double value) {
  constexpr long double kLimit = 1 << 24;
  if (!(value == value)) return 0;
  if (value > kLimit) return static_cast<int>(kLimit);
  if (value < -kLimit) return -static_cast<int>(kLimit);
  return static_cast<int>(value);  // the conversion truncates toward zero
}

// The outline of one volume drawn from pixel (x1, y1) to (x2, y2): a polygon (rectangle
// or arrow) or the bounding box of an ellipse (circle). Nothing for two coinciding points
// (a volume shorter than a pixel has no direction) or an unknown shape.
struct TVolumeOutline {
  enum class Kind { None, Polygon, Ellipse };
  Kind kind = Kind::None;
  std::array<TPixel, 5> points{};  // polygon corners; for an ellipse, [0] and [1] are its box
  int count = 0;
};

TVolumeOutline VolumeOutline(TShape shape, int32_t size, int x1, int y1, int x2, int y2);

// A colour packed as red + 256 * green + 65536 * blue; -1 for no colour.
using TPackedColour = int32_t;

struct TRgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const TRgb&) const = default;
};
TRgb UnpackColour(TPackedColour colour);

// The fill colour of the volume at time t on its colour scale. Values outside the volume's range
// take the colour of the nearer end; a range of zero width and a value that is not a number take
// the colour of the minimum.
TPackedColour VolumeColour(const TVol& volume, double t, TColourScale scale);

// The colours of a scale strip `width` pixels wide: column c shows the value c / width of
// the range 0..1.
std::vector<TPackedColour> ScaleStripColours(TColourScale scale, int width);

}  // namespace telk
