/*
 * Compares two THistoryFigures field by field inside a gtest, its numbers by their bits, so the
 * tests can check figures from batched or threaded passes against those of one history at a time.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "merit/historyfigures.h"

namespace telk {

// Both figures, bit for bit (a NaN equal to a NaN).
inline void ExpectSame(const THistoryFigures& got, const THistoryFigures& expected, size_t column) {
  SCOPED_TRACE("column " + std::to_string(column));
  // memcmp compares bit patterns, so 0.0 and -0.0 differ and so do values one bit apart; NaNs are
  // matched separately because two NaNs may differ in bits.
  const auto same = [](double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
  };
  EXPECT_EQ(got.records, expected.records);
  // An absent drift or range becomes -1 on both sides, so two absent ones match.
  const std::pair<double, double> pairs[] = {{got.firstTime, expected.firstTime},
                                             {got.first, expected.first},
                                             {got.lastTime, expected.lastTime},
                                             {got.last, expected.last},
                                             {got.minimum, expected.minimum},
                                             {got.minimumTime, expected.minimumTime},
                                             {got.maximum, expected.maximum},
                                             {got.maximumTime, expected.maximumTime},
                                             {got.mean, expected.mean},
                                             {got.integral, expected.integral},
                                             {got.drift.value_or(-1), expected.drift.value_or(-1)},
                                             {got.range.value_or(-1), expected.range.value_or(-1)}};
  for (size_t i = 0; i < std::size(pairs); ++i) {
    // The message names the pair's index: figure 8 is the mean, 10 the drift.
    EXPECT_TRUE(same(pairs[i].first, pairs[i].second))
        << "figure " << i << ": " << pairs[i].first << " against " << pairs[i].second;
  }
  // Asserting here stops the loop below from indexing past the shorter list.
  ASSERT_EQ(got.crossings.size(), expected.crossings.size());
  for (size_t c = 0; c < got.crossings.size(); ++c) {
    // Optionals match when both are empty, or both hold values that are equal under ==, not bit
    // for bit.
    EXPECT_EQ(got.crossings[c].up, expected.crossings[c].up) << "crossing " << c;
    EXPECT_EQ(got.crossings[c].down, expected.crossings[c].down) << "crossing " << c;
  }
}

}  // namespace telk
