#include "preview/axisscale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telk {
namespace {

TEST(AxisScale, FittedAxesEndOnRoundTicksWithAMargin) {
  struct Case {
    double low, high;
    double min, max, step;
    int decimals, power;
  } cases[] = {
      // A real pipe run's pressures, 178…198 bar: both stand inside the frame.
      {178, 198, 175, 200, 5, 0, 0},
      {0, 100, -20, 120, 20, 0, 0},
      {293.1, 312.4, 290, 315, 5, 0, 0},
      {0.1, 0.35, 0.05, 0.4, 0.05, 2, 0},
      // Pascals: in millions, the title saying so; the labels need no decimals.
      {1.55e7, 2.07e7, 1.5e7, 2.1e7, 1e6, 0, 6},
      // A flat curve: a band around it, the value in the middle.
      {5, 5, 4.4, 5.6, 0.2, 1, 0},
      // Millionths: labels of whole millionths.
      {1.5e-4, 2.5e-4, 1.4e-4, 2.6e-4, 2e-5, 0, -6},
  };
  for (const Case& c : cases) {
    const TAxisScale scale = FittedAxis(c.low, c.high, true);
    EXPECT_NEAR(scale.min, c.min, 1e-9 * std::abs(c.max)) << c.low << " " << c.high;
    EXPECT_NEAR(scale.max, c.max, 1e-9 * std::abs(c.max)) << c.low << " " << c.high;
    EXPECT_NEAR(scale.step, c.step, 1e-12 * std::abs(c.max)) << c.low << " " << c.high;
    EXPECT_EQ(scale.decimals, c.decimals) << c.low << " " << c.high;
    EXPECT_EQ(scale.power, c.power) << c.low << " " << c.high;
    EXPECT_LT(scale.min, c.low);  // every value inside, none on the frame
    EXPECT_GT(scale.max, c.high);
    EXPECT_LE((scale.max - scale.min) / scale.step, 8.5);
  }
  // Without a power of ten (a window whose values stay as they are): the digits it needs.
  const TAxisScale plain = FittedAxis(1.55e7, 2.07e7, false);
  EXPECT_EQ(plain.power, 0);
  EXPECT_EQ(plain.decimals, 0);
}

TEST(AxisScale, AGivenRangeIsKept) {
  const TAxisScale given = GivenAxis(178, 198, true);
  EXPECT_EQ(given.min, 178);
  EXPECT_EQ(given.max, 198);
  EXPECT_EQ(given.step, 5);
  EXPECT_EQ(given.decimals, 0);
  EXPECT_EQ(GivenAxis(0, 2e6, true).power, 6);
}

TEST(AxisScale, ThePowerOfTenInTheTitle) {
  EXPECT_EQ(PowerOfTenText(6), "10⁶");
  EXPECT_EQ(PowerOfTenText(-3), "10⁻³");
  EXPECT_EQ(PowerOfTenText(12), "10¹²");
  EXPECT_EQ(TitleWithPower("давление в объёме, Pa", 6), "давление в объёме, 10⁶ Pa");
  EXPECT_EQ(TitleWithPower("давление, bar; температура, °C", 3),
            "давление, bar; температура, 10³ °C");
  EXPECT_EQ(TitleWithPower("расход", 3), "расход, 10³");
  EXPECT_EQ(TitleWithPower("", -3), "10⁻³");
  EXPECT_EQ(TitleWithPower("давление в объёме, Pa", 0), "давление в объёме, Pa");
}

// One rule for the labels of every chart (the window's, the profile page's, plot's and
// reports'): ticks on multiples of the step, zero as "0", at most four significant digits, the
// power of ten in the title.
TEST(AxisScale, TickLabelsOfRangesSmallCrossingZeroLargeAndPlain) {
  struct Case {
    double low, high;
    int power;
    std::vector<std::string> labels;
  } cases[] = {
      {-1e-6, 2e-5, -6, {"-5", "0", "5", "10", "15", "20", "25"}},
      {-0.1, 0.1, 0, {"-0.15", "-0.10", "-0.05", "0.00", "0.05", "0.10", "0.15"}},
      {1.5e7, 2.1e7, 6, {"14", "15", "16", "17", "18", "19", "20", "21", "22"}},
      {0, 1, 0, {"-0.2", "0.0", "0.2", "0.4", "0.6", "0.8", "1.0", "1.2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
    const TAxisScale scale = FittedAxis(c.low, c.high, true);
    EXPECT_EQ(scale.power, c.power);
    std::vector<std::string> labels;
    for (const TTick& tick :
         AxisTicks(scale.min, scale.max, scale.step, scale.power, scale.decimals)) {
      labels.push_back(tick.label);
      size_t significant = 0;
      bool leading = true;
      for (const char digit : tick.label) {
        if (digit < '0' || digit > '9') continue;
        if (digit != '0') leading = false;
        if (!leading) ++significant;
      }
      EXPECT_LE(significant, 4u) << tick.label;
    }
    EXPECT_EQ(labels, c.labels);
  }
  // A zero reached as a sum of steps (-0.1 + 0.1 is not 0 in binary) still reads "0.0".
  const std::vector<TTick> ticks = AxisTicks(-0.30000000000000004, 0.3, 0.1, 0, 1);
  ASSERT_EQ(ticks.size(), 7u);
  EXPECT_EQ(ticks[3].label, "0.0");
  EXPECT_EQ(ticks[3].value, 0.0);
  EXPECT_EQ(AxisTicks(-1e-17, 1e-17, 0.1, 0, 1).front().label, "0.0");
}

}  // namespace
}  // namespace telk
