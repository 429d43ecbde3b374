/*
 * Tests the preview's curve helpers. They read a table column into time-sorted points, write
 * curves back as CSV lines, choose round tick steps, fold points into per-pixel-column bands or
 * pick the indices worth drawing at a width, map a pixel to a value, and build curve sets. Inputs
 * are small enough to trace by hand, except one million-point noisy sine that checks reduction
 * keeps every column's extremes.
 */
#include "preview/curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "preview/curvesets.h"

namespace telk {
namespace {

// The second argument is the number of header rows: the names and one more row. Data starts after
// them, and sep is the decimal separator cells are parsed with.
TDataTable Data(const TTableRows& rows, char sep = '.') {
  return TDataTable::FromTexts(rows, 2, sep);
}

TEST(ReadCurve, ColumnAgainstTimeFromRowTwo) {
  // The row 0, 1, 2 is the second header row, not data, so p starts at 0,5, which the ','
  // separator reads as 0.5.
  const TDataTable table = Data({{"time", "p", "t"},
                                 {"0", "1", "2"},
                                 {"0,5", "10", "20"},
                                 {"1", "11", "x"},
                                 {"2", "12", "22"}},
                                ',');
  TCurve p = ReadCurve(table, 1);
  EXPECT_EQ(p.x, (std::vector<double>{0.5, 1, 2}));
  EXPECT_EQ(p.y, (std::vector<double>{10, 11, 12}));
  EXPECT_TRUE(p.error.empty());

  TCurve t = ReadCurve(table, 2);  // stops at the cell that is not a number
  EXPECT_EQ(t.y, (std::vector<double>{20}));
  EXPECT_EQ(t.error, "'x' is not a valid floating point value");

  // Column 3 lies past the three columns, so the curve is empty instead of failing.
  EXPECT_TRUE(ReadCurve(table, 3).x.empty());
  EXPECT_FALSE(HasColumn(table, 3));
  EXPECT_TRUE(ReadCurve(Data({{"time", "p"}, {"0", "1"}}), 1).x.empty());  // header rows only
}

// Data rows after the two header rows are 2/20, 3/30, 1/10, 2/21 and 0/0. A stable sort by time
// gives the expected order, with 20 before 21 at time 2.
TEST(ReadCurve, PointsInAscendingTime) {
  // A restart that goes back in time: no zig-zag, equal times keep their row order.
  const TDataTable table = Data(
      {{"time", "p"}, {"0", "1"}, {"2", "20"}, {"3", "30"}, {"1", "10"}, {"2", "21"}, {"0", "0"}});
  const TCurve curve = ReadCurve(table, 1);
  EXPECT_EQ(curve.x, (std::vector<double>{0, 1, 2, 2, 3}));
  EXPECT_EQ(curve.y, (std::vector<double>{0, 10, 20, 21, 30}));
}

// Column b has no cell in the last row, so its field stays empty. 1E300 is beyond single precision
// and is written as 1e+300, while the long texts shorten to 0.1 and 0.33333334.
TEST(CurvesCsvLines, QuotedTitlesAndShortestValues) {
  const TDataTable table = Data({{"time", "a", "b"},
                                 {"0", "1", "2"},
                                 {"0.100000001490116", "0.333333343267441", "3E38"},
                                 {"1", "1E300", ""}});
  const std::vector<TCurve> curves = {ReadCurve(table, 1), ReadCurve(table, 2)};
  EXPECT_EQ(
      CurvesCsvLines(curves, {"p, inlet", "say \"hi\""}),
      (TextLines{"time,\"p, inlet\",\"say \"\"hi\"\"\"", "0.1,0.33333334,3e+38", "1,1e+300,"}));
}

TEST(NiceTickStep, RoundStepsOfOneTwoOrFive) {
  const std::pair<double, double> cases[] = {
      {10, 2}, {1, 0.2}, {7, 1}, {0.0034, 0.0005}, {566.0, 100}, {3e5, 50000}, {1e-12, 2e-13}};
  for (const auto& [span, step] : cases) EXPECT_DOUBLE_EQ(NiceTickStep(span, 8), step) << span;
  EXPECT_EQ(NiceTickStep(0, 8), 0);
  EXPECT_EQ(NiceTickStep(-1, 8), 0);
  EXPECT_EQ(NiceTickStep(INFINITY, 8), 0);
}

// Per pixel column: its middle, the least, the largest and the mean of its values; a column
// of only NaN values, and points outside the range, give nothing; times that go back no band.
TEST(BandByPixelColumns, EachColumnsSpread) {
  const std::vector<double> x = {-1, 0, 0.1, 0.2, 0.5, 0.6, 0.9, 1.5, 2.5, 3.5};
  const std::vector<double> y = {100, 1, 5, 3, NAN, NAN, -2, 7, 8, 9};
  // The range 0..3 in 3 columns gives columns of width 1. Column 0 holds 1, 5, 3, two NaNs and -2.
  // NaNs are skipped, so the mean is 7 / 4 = 1.75, but they are still counted in points.
  const TPixelBand band = BandByPixelColumns(x, y, 0, 3, 3);
  EXPECT_EQ(band.points, 8u);  // from 0 to 2.5
  EXPECT_EQ(band.x, (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(band.low, (std::vector<double>{-2, 7, 8}));
  EXPECT_EQ(band.high, (std::vector<double>{5, 7, 8}));
  EXPECT_EQ(band.mean, (std::vector<double>{1.75, 7, 8}));
  const TPixelBand onlyNan = BandByPixelColumns({0, 0.5}, {NAN, NAN}, 0, 1, 1);
  EXPECT_TRUE(onlyNan.x.empty());
  EXPECT_EQ(onlyNan.points, 2u);
  // Times 0, 2, 1 go back, so no band is made at all.
  EXPECT_TRUE(BandByPixelColumns({0, 2, 1}, {1, 2, 3}, 0, 2, 2).x.empty());
  EXPECT_TRUE(BandByPixelColumns(x, y, 1, 1, 3).x.empty());  // no range
}

TEST(ReduceToPixelColumns, KeepsEveryExtremeThatCanShow) {
  std::mt19937 random(5);
  std::normal_distribution<double> noise(0, 1);
  // x runs 0..999.999 over the range 0..1000, so each of the 800 columns gets 1250 points.
  std::vector<double> x(1'000'000), y(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    x[i] = i * 0.001;
    y[i] = std::sin(x[i]) * 100 + noise(random);
  }
  const int width = 800;
  const std::vector<size_t> kept = ReduceToPixelColumns(x, y, 0, 1000, width);
  // Two kept points per column, plus at most one neighbour on each side of the range.
  EXPECT_LE(kept.size(), 2u * width + 2);
  EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
  // In every pixel column the lowest and highest point of the data is among those kept.
  std::vector<double> low(width + 1, INFINITY), high(width + 1, -INFINITY);
  std::vector<double> keptLow(width + 1, INFINITY), keptHigh(width + 1, -INFINITY);
  // The same column mapping as the range 0..1000 at this width. Slot width + 1 only guards the top
  // edge.
  auto column = [&](size_t i) { return static_cast<size_t>(std::floor(x[i] * width / 1000)); };
  for (size_t i = 0; i < x.size(); ++i) {
    low[column(i)] = std::min(low[column(i)], y[i]);
    high[column(i)] = std::max(high[column(i)], y[i]);
  }
  for (size_t i : kept) {
    keptLow[column(i)] = std::min(keptLow[column(i)], y[i]);
    keptHigh[column(i)] = std::max(keptHigh[column(i)], y[i]);
  }
  EXPECT_EQ(low, keptLow);
  EXPECT_EQ(high, keptHigh);
}

TEST(ReduceToPixelColumns, ShortAndOutsideCurvesStayWhole) {
  const std::vector<double> x = {-5, 0, 1, 2, 50};
  const std::vector<double> y = {1, 2, 3, 4, 5};
  // Five points fit in 1000 columns, so all are kept, even those outside 0..10.
  EXPECT_EQ(ReduceToPixelColumns(x, y, 0, 10, 1000), (std::vector<size_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(ReduceToPixelColumns({}, {}, 0, 1, 10).empty());
  // Times out of order: runs of neighbours only; the last run keeps its low and high.
  EXPECT_EQ(ReduceToPixelColumns({0, 5, 0.001, 0.002, 0.003}, {1, 2, 3, 9, 4}, 0, 10, 10),
            (std::vector<size_t>{0, 1, 2, 3}));
}

TEST(ReduceToPixelColumns, AZoomedRangeKeepsOnlyTheNeighboursOutside) {
  std::vector<double> x(10000), y(10000);
  for (size_t i = 0; i < x.size(); ++i) x[i] = y[i] = static_cast<double>(i);
  // Points 5001..5010 lie inside the range, and 10 points fit in 100 columns, so all stay. The
  // neighbours 5000 and 5011 are added so the line reaches the edges.
  const std::vector<size_t> kept = ReduceToPixelColumns(x, y, 5000.5, 5010.5, 100);
  EXPECT_EQ(kept.front(), 5000u);
  EXPECT_EQ(kept.back(), 5011u);
  EXPECT_EQ(kept.size(), 12u);
}

TEST(ValueAtPixel, InterpolatesAndExtrapolates) {
  // Exact results, hence EXPECT_EQ with no tolerance.
  EXPECT_EQ(ValueAtPixel(150, 100, 0, 200, 100), 50);
  EXPECT_EQ(ValueAtPixel(250, 100, 0, 200, 100), 150);
  EXPECT_EQ(ValueAtPixel(400, 500, 0, 100, 8), 2);  // y grows upwards on the screen
}

TEST(CurveSets, AtMostSixMembersEachOnce) {
  std::vector<TLineItem> curves;
  for (int i = 1; i <= 8; ++i) curves.push_back({i, "v" + std::to_string(i)});
  // The repeated curves[0] is dropped, and the number 3 goes into the set's name.
  TCurveSet set = MakeCurveSet(3, {curves[0], curves[1], curves[0]});
  EXPECT_EQ(set.Name, "Набор 3");
  EXPECT_EQ(set.Members.size(), 2u);
  // 1 and 2 are already members, so 3 to 6 are added until the cap is reached. The returned count
  // is only those added, and 7 and 8 are refused.
  EXPECT_EQ(AddToCurveSet(set, curves), 4u);
  EXPECT_EQ(set.Members.size(), kMaxSetMembers);
  EXPECT_EQ(set.Members.back(), curves[5]);
}

}  // namespace
}  // namespace telk
