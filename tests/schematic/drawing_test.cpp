/*
 * Checks two drawing helpers against tables of cases. VolumeOutline turns a shape code, a size and
 * a volume's two end points into a polygon, an ellipse's box or nothing. VolumeColour maps a
 * volume's value within its range onto a colour scale as one packed colour. Each table runs in a
 * loop whose failure messages name the case, and UnpackColour turns packed colours back into RGB
 * for comparison.
 */
#include "schematic/drawing.h"

#include <gtest/gtest.h>

namespace telk {
namespace {

using Points = std::vector<TPixel>;

// Only the first count points are compared; the cases that expect kind None also expect count 0
// and so an empty list.
Points PointsOf(const TVolumeOutline& outline) {
  return Points(outline.points.begin(), outline.points.begin() + outline.count);
}

TEST(VolumeOutline, ShapesAtTheSampleCoordinates) {
  struct Case {
    int shape, size, x1, y1, x2, y2;  // the shape as a model file stores it
    TVolumeOutline::Kind kind;
    Points points;
  };
  using K = TVolumeOutline::Kind;
  // At size 5 along (10,50)-(40,50), shape 0 is a band 5 either side, y 45 to 55. Shape 1 brings
  // its far end to a point at x 40, starting 5 before it. Shape 2 gives an ellipse's box from
  // (10,35) to (40,65), and shape 3 draws nothing.
  const Case cases[] = {
      {0, 5, 10, 50, 40, 50, K::Polygon, {{10, 45}, {10, 55}, {40, 55}, {40, 45}}},
      {1, 5, 10, 50, 40, 50, K::Polygon, {{10, 45}, {10, 55}, {35, 55}, {40, 50}, {35, 45}}},
      {2, 5, 10, 50, 40, 50, K::Ellipse, {{10, 35}, {40, 65}}},
      {0, 5, 10, 20, 10, 1, K::Polygon, {{5, 20}, {15, 20}, {15, 1}, {5, 1}}},
      // Truncation, not rounding: 5 along 45 degrees gives 3 and 3.
      {0, 5, 0, 0, 10, 10, K::Polygon, {{3, -3}, {-3, 3}, {7, 13}, {13, 7}}},
      {0, 5, 7, 7, 7, 7, K::None, {}},  // no direction: nothing drawn
      {3, 5, 0, 0, 10, 0, K::None, {}},
  };
  for (const Case& c : cases) {
    const TVolumeOutline outline =
        VolumeOutline(static_cast<TShape>(c.shape), c.size, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(outline.kind, c.kind) << c.shape;
    EXPECT_EQ(PointsOf(outline), c.points) << c.shape << " " << c.x1 << "," << c.y1;
  }
}

TVol VolumeAt(double value, double min, double max) {
  TVol volume;
  volume.ValueIntercept = value;
  volume.RangeMin = min;
  volume.RangeMax = max;
  return volume;
}

TEST(VolumeColour, TheThreeScales) {
  struct Case {
    double value, min, max;
    int scale;
    TRgb colour;
  };
  const Case cases[] = {
      {0, 0, 1, 0, {0, 0, 255}},
      {1, 0, 1, 0, {255, 255, 255}},
      {0.5, 0, 1, 0, {127, 127, 255}},
      {0, 0, 1, 2, {0, 0, 0}},
      {0.5, 0, 1, 2, {127, 127, 127}},
      {0, 0, 700, 1, {0, 1, 1}},
      {350, 0, 700, 1, {255, 127, 1}},
      {700, 0, 700, 1, {255, 255, 255}},
      {233.4, 0, 700, 1, {255, 0, 1}},
      // Outside the range the colour of the nearer end; a flat range the minimum's.
      {2, 0, 1, 0, {255, 255, 255}},
      {-1, 0, 1, 2, {0, 0, 0}},
      {5, 3, 3, 0, {0, 0, 255}},
      {5, 3, 3, 1, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnpackColour(VolumeColour(VolumeAt(c.value, c.min, c.max), 0,
                                        static_cast<TColourScale>(c.scale))),
              c.colour)
        << c.value << " scale " << c.scale;
  }
  // A scale code outside the known scales gives -1 rather than a colour.
  EXPECT_EQ(VolumeColour(VolumeAt(0.5, 0, 1), 0, static_cast<TColourScale>(3)), -1);
  // Red sits in the low byte, green in the next and blue above it: 127 + 127 * 256 + 255 * 65536.
  EXPECT_EQ(VolumeColour(VolumeAt(0.5, 0, 1), 0, TColourScale::BlueToWhite),
            127 * 257 + 255 * 65536);  // packed
  TVol line = VolumeAt(0, 0, 10);
  line.ValueSlope = 2;
  EXPECT_EQ(UnpackColour(VolumeColour(line, 5, TColourScale::Grey)),
            (TRgb{255, 255, 255}));  // 0 + 2 * 5
}

TEST(VolumeColour, StripsRunThroughTheScale) {
  // Each of the 119 strip colours is one step further along the scale, starting at blue.
  const std::vector<TPackedColour> strip = ScaleStripColours(TColourScale::BlueToWhite, 119);
  ASSERT_EQ(strip.size(), 119u);
  EXPECT_EQ(UnpackColour(strip.front()), (TRgb{0, 0, 255}));
  EXPECT_EQ(UnpackColour(strip.back()), (TRgb{252, 252, 255}));  // 255 * 118 / 119
}

}  // namespace
}  // namespace telk
