#include "merit/rowfigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "merit/columnstats.h"
#include "samefigures.h"

namespace telk {
namespace {

// Rows as a plot file gives them: a time and then a value per column. Time goes forward in
// uneven steps, stands still now and then (two records at one time) and goes back at
// restarts; the values repeat (so the first time of a least or largest value matters), pass
// through zero from both sides (a negative zero among them) and cross 0.5 often. Some are NaN,
// as records that did not hold a variable read with `--absent nan` (the first column's very
// first among them).
std::vector<float> MadeUpRows(size_t columns, size_t rows) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> step(0.0f, 0.02f);
  std::vector<float> all;
  float time = 0;
  for (size_t r = 0; r < rows; ++r) {
    if (r % 997 == 996) {
      time -= 3.0f;  // a restart
    } else if (r % 101 != 100) {
      time += step(random);
    }
    all.push_back(time);
    for (size_t k = 0; k < columns; ++k) {
      const float wave = std::sin(static_cast<float>(r) * 0.003f * static_cast<float>(k + 1));
      float value = std::round(wave * 8.0f) / 8.0f;  // steps, so values repeat
      if (value == 0 && k % 2 == 1) value = -0.0f;
      if ((k % 4 == 2 && r % 53 < 3) || (k == 0 && r == 0)) value = NAN;
      all.push_back(k == columns - 1 ? 2.5f : value);  // the last column constant
    }
  }
  return all;
}

std::vector<THistoryFigures> OneHistoryAtATime(const std::vector<float>& rows, size_t columns,
                                               const std::vector<double>& cross, double steady) {
  std::vector<THistoryStats> alone(columns, THistoryStats(cross, steady));
  // Each value as a reader takes it (a negative zero as a positive one).
  for (size_t r = 0; r < rows.size(); r += columns + 1) {
    for (size_t k = 0; k < columns; ++k) alone[k].Add(rows[r], rows[r + 1 + k] + 0.0f);
  }
  std::vector<THistoryFigures> figures;
  for (const THistoryStats& stats : alone) figures.push_back(*stats.Figures());
  return figures;
}

// The columns worked together, four, eight or sixteen at a time and several rows at a time,
// give what one history at a time gives, to the last bit — whatever the number of columns
// (whole sixteens, eights and fours, a remainder of each, fewer than four), with crossings
// looked for or not, and however the rows come in batches.
TEST(RowFigures, AsOneHistoryAtATime) {
  // Values that singles hold exactly, values just beside one (the nearest single on the far
  // side of a value the data stand on) and one beyond every single.
  const std::vector<double> someCrossings = {0.5, -0.25, 0.125 + 1e-12, -0.125 - 1e-12, 1e39};
  const double steady = 4;
  for (const size_t atOnce : {8u, 4u}) {
    LimitColumnsAtOnce(atOnce);
    for (const auto& cross : {someCrossings, std::vector<double>()}) {
      // 21 = 16 + 4 + 1, 29 = 16 + 8 + 4 + 1, 45 = 2 * 16 + 8 + 4 + 1.
      for (const size_t columns : {1u, 3u, 4u, 9u, 21u, 29u, 45u}) {
        const std::vector<float> rows = MadeUpRows(columns, 5000);
        const auto expected = OneHistoryAtATime(rows, columns, cross, steady);
        const size_t width = columns + 1, count = rows.size() / width;
        for (const size_t batch : {size_t{1}, size_t{3}, size_t{6}, count}) {
          SCOPED_TRACE(std::to_string(columns) + " columns, batches of " + std::to_string(batch) +
                       ", " + std::to_string(atOnce) + " at once, " + std::to_string(cross.size()) +
                       " crossing values");
          TRowFigures together(columns, cross, steady);
          for (size_t r = 0; r < count; r += batch) {
            together.AddRows(rows.data() + r * width, std::min(batch, count - r), width);
          }
          const auto figures = together.Figures();
          ASSERT_EQ(figures.size(), columns);
          for (size_t k = 0; k < columns; ++k) {
            ASSERT_TRUE(figures[k]);
            ExpectSame(*figures[k], expected[k], k);
          }
        }
      }
    }
  }
  LimitColumnsAtOnce(8);
}

// The same through the batches handed to the second thread, over many batches.
TEST(ColumnStats, AsOneHistoryAtATime) {
  const size_t columns = 9;
  const std::vector<float> rows = MadeUpRows(columns, 200000);
  const auto expected = OneHistoryAtATime(rows, columns, {0.5}, 10);
  TColumnStats together(columns, {0.5}, 10);
  std::vector<float> values(columns);
  for (size_t r = 0; r < rows.size(); r += columns + 1) {
    values.assign(rows.begin() + static_cast<ptrdiff_t>(r + 1),
                  rows.begin() + static_cast<ptrdiff_t>(r + 1 + columns));
    together.Add(rows[r], values);
  }
  const auto figures = together.Finish();
  ASSERT_EQ(figures.size(), columns);
  for (size_t k = 0; k < columns; ++k) {
    ASSERT_TRUE(figures[k]);
    ExpectSame(*figures[k], expected[k], k);
  }
}

TEST(RowFigures, NoFiguresWithoutARow) {
  TRowFigures none(2, {}, 0);
  const auto figures = none.Figures();
  ASSERT_EQ(figures.size(), 2u);
  EXPECT_FALSE(figures[0]);
}

}  // namespace
}  // namespace telk
