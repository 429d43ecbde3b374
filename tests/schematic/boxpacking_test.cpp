#include "schematic/boxpacking.h"

#include <gtest/gtest.h>

#include <vector>

namespace telk {
namespace {

std::vector<std::pair<double, double>> Corners(const std::vector<TPoint>& corners) {
  std::vector<std::pair<double, double>> pairs;
  for (const TPoint& p : corners) pairs.emplace_back(p.x, p.y);
  return pairs;
}

// Worked by hand, gap 1, a picture 1.5 times as wide as high. Three boxes, 10 x 10 and two
// of 10 x 3: a column of three is 18 high (scale 1/18), a row of three 32 wide (1.5/32);
// the two small ones stacked beside the tall one are 21 wide and 10 high (1.5/21), the best.
// One box, or boxes all of one height: a row, as far as the picture's shape asks.
TEST(PackBoxes, RowsAndColumnsThatFillThePicture) {
  const struct {
    std::vector<TPoint> sizes;
    std::vector<std::pair<double, double>> corners;
  } cases[] = {
      {{{10, 10}, {10, 3}, {10, 3}}, {{0, 0}, {11, 0}, {11, 4}}},
      {{{10, 3}, {10, 10}, {10, 3}}, {{11, 0}, {0, 0}, {11, 4}}},  // the tallest first
      {{{4, 2}}, {{0, 0}}},
      // Four 2 x 2: two rows of two (5 wide, 5 high: 1/5) before a row of four (11 wide:
      // 1.5/11) or three and one.
      {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}, {{0, 0}, {3, 0}, {0, 3}, {3, 3}}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Corners(PackBoxes(c.sizes, 1, 1.5)), c.corners) << c.sizes.size();
  }
}

}  // namespace
}  // namespace telk
