#include "merit/historyfigures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace telk {
namespace {

THistoryFigures FiguresOf(const std::vector<TTimedValue>& history, std::vector<double> cross = {},
                          double steady = 0) {
  THistoryStats stats(std::move(cross), steady);
  for (const TTimedValue& p : history) stats.Add(p.time, p.value);
  const auto figures = stats.Figures();
  EXPECT_TRUE(figures.has_value());
  return figures.value_or(THistoryFigures{});
}

// Worked out by hand: a rise from 0 to 20 in two seconds, back to 0 in two more.
TEST(HistoryFigures, ARiseAndAFall) {
  const THistoryFigures f = FiguresOf({{0, 0}, {1, 10}, {2, 20}, {4, 0}}, {15, 25, 0, 20});
  EXPECT_EQ(f.records, 4);
  EXPECT_EQ(f.firstTime, 0);
  EXPECT_EQ(f.first, 0);
  EXPECT_EQ(f.lastTime, 4);
  EXPECT_EQ(f.last, 0);
  EXPECT_EQ(f.minimum, 0);
  EXPECT_EQ(f.minimumTime, 0);  // the first time it occurs, not the last
  EXPECT_EQ(f.maximum, 20);
  EXPECT_EQ(f.maximumTime, 2);
  EXPECT_DOUBLE_EQ(f.integral, 5 + 15 + 20);
  EXPECT_DOUBLE_EQ(f.mean, 40.0 / 4);
  ASSERT_EQ(f.crossings.size(), 4u);
  EXPECT_DOUBLE_EQ(*f.crossings[0].up, 1.5);  // between the records at 1 and 2 s
  EXPECT_DOUBLE_EQ(*f.crossings[0].down, 2.5);
  EXPECT_FALSE(f.crossings[1].up);  // 25 is never reached
  EXPECT_FALSE(f.crossings[1].down);
  EXPECT_FALSE(f.crossings[2].up);  // starting at 0 is no crossing of 0
  EXPECT_DOUBLE_EQ(*f.crossings[2].down, 4);
  // Reached from below exactly at a record: that is going up to it; leaving it downwards
  // from there is not going down through it (the value was never above it).
  EXPECT_DOUBLE_EQ(*f.crossings[3].up, 2);
  EXPECT_FALSE(f.crossings[3].down);
  EXPECT_FALSE(f.drift);
}

TEST(HistoryFigures, RestartsAndSingleRecords) {
  // Equal times at a restart: the jump adds nothing to the integral; a value it jumps past
  // is crossed at that time.
  const THistoryFigures equal = FiguresOf({{0, 0}, {1, 10}, {1, 30}, {2, 30}}, {20});
  EXPECT_DOUBLE_EQ(equal.integral, 5 + 30);
  EXPECT_DOUBLE_EQ(equal.mean, 35.0 / 2);
  EXPECT_DOUBLE_EQ(*equal.crossings[0].up, 1);
  // A step back in time adds nothing; the integral goes on from the restart's time.
  const THistoryFigures back = FiguresOf({{0, 0}, {1, 1}, {2, 2}, {1.5, 1.5}, {2.5, 2.5}}, {2.2});
  EXPECT_DOUBLE_EQ(back.integral, 0.5 + 1.5 + 2);
  EXPECT_DOUBLE_EQ(back.mean, 4.0 / 3);
  EXPECT_DOUBLE_EQ(*back.crossings[0].up, 2.2);  // from 1.5 at 1.5 s to 2.5 at 2.5 s
  EXPECT_EQ(back.lastTime, 2.5);
  // One record: its value is the mean; nothing is integrated.
  const THistoryFigures one = FiguresOf({{3, 7}});
  EXPECT_EQ(one.mean, 7);
  EXPECT_EQ(one.integral, 0);
  EXPECT_EQ(one.maximumTime, 3);
  // No record: no figures.
  EXPECT_FALSE(THistoryStats({}, 0).Figures());
}

TEST(HistoryFigures, SteadyStateDriftAndRange) {
  std::vector<TTimedValue> constant, ramp;
  for (int k = 0; k <= 100; ++k) {
    constant.push_back({k * 0.1, 5e6});
    ramp.push_back({k * 0.1, 100 + k * 0.1});
  }
  const THistoryFigures settled = FiguresOf(constant, {}, 5);
  EXPECT_EQ(*settled.drift, 0);
  EXPECT_EQ(*settled.range, 0);
  // Over the last 5 s (values 105 to 110, mean 107.5) the line rises by 5.
  const THistoryFigures rising = FiguresOf(ramp, {}, 5);
  EXPECT_NEAR(*rising.drift, 5 / 107.5, 1e-12);
  EXPECT_NEAR(*rising.range, 5, 1e-12);
  // Records a restart supersedes leave the window: here the rise from 9 s on.
  ramp.push_back({9.0, 109});
  ramp.push_back({10.0, 109});
  const THistoryFigures restarted = FiguresOf(ramp, {}, 5);
  EXPECT_NEAR(*restarted.range, 109 - 105, 1e-12);
  // A mean of zero: a drift that is not zero is infinite.
  EXPECT_EQ(*FiguresOf({{0, -1}, {1, 1}}, {}, 5).drift, INFINITY);
}

}  // namespace
}  // namespace telk
