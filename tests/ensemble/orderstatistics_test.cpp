/*
 * Tests the order-statistic arithmetic behind tolerance bounds: the runs needed for an order, the
 * confidence that n runs give, and the largest order that n runs allow. It also tests the sample
 * quantile, the ranks, and the Pearson and Spearman coefficients that the ensemble tables use.
 * Expected values are the well-known Wilks sample sizes and binomial sums worked by hand.
 */
#include "ensemble/orderstatistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace telk {
namespace {

TEST(ToleranceTest, RunsNeededAreTheKnownSampleSizes) {
  struct Case {
    int order;
    bool twoSided;
    int runs;
  };
  // All at 95% coverage and 95% confidence; two-sided order 1 needs 93 runs, as one-sided order 2
  // does.
  for (const Case c : {Case{1, false, 59}, Case{2, false, 93}, Case{3, false, 124},
                       Case{1, true, 93}, Case{2, true, 153}, Case{3, true, 208}}) {
    const TToleranceSpec spec{0.95, 0.95, c.twoSided};
    EXPECT_EQ(RunsNeeded(c.order, spec), c.runs) << c.order << (c.twoSided ? " two" : " one");
  }
  // Other levels: 1 − γ^n ≥ β for the first order on one side.
  EXPECT_EQ(RunsNeeded(1, {0.99, 0.95, false}), 299);
  EXPECT_EQ(RunsNeeded(1, {0.95, 0.99, false}), 90);
}

TEST(ToleranceTest, ConfidenceIsTheBinomialFormula) {
  const TToleranceSpec one{0.95, 0.95, false}, two{0.95, 0.95, true};
  EXPECT_NEAR(ToleranceConfidence(59, 1, one), 1 - std::pow(0.95, 59), 1e-12);
  EXPECT_NEAR(ToleranceConfidence(93, 2, one),
              1 - std::pow(0.95, 93) - 93 * 0.05 * std::pow(0.95, 92), 1e-12);
  // Two-sided order 1 leaves out two runs, so its confidence is the one-sided order 2 sum.
  EXPECT_NEAR(ToleranceConfidence(93, 1, two),
              1 - std::pow(0.95, 93) - 93 * 0.05 * std::pow(0.95, 92), 1e-12);
  EXPECT_LT(ToleranceConfidence(58, 1, one), 0.95);
  EXPECT_EQ(ToleranceConfidence(1, 1, two), 0);  // two runs are left out of one
}

TEST(ToleranceTest, LargestOrderOfTheRunsAtHand) {
  const TToleranceSpec one{0.95, 0.95, false}, two{0.95, 0.95, true};
  EXPECT_EQ(LargestOrder(58, one), std::nullopt);
  EXPECT_EQ(LargestOrder(59, one), 1);
  // 123 runs fall one short of the 124 that order 3 needs.
  EXPECT_EQ(LargestOrder(123, one), 2);
  EXPECT_EQ(LargestOrder(124, one), 3);
  EXPECT_EQ(LargestOrder(92, two), std::nullopt);
  EXPECT_EQ(LargestOrder(93, two), 1);
}

TEST(QuantileTest, LinearBetweenTheClosestRanks) {
  const std::vector<double> sorted = {1, 2, 4, 8};
  struct Case {
    double p, value;
  };
  // For 0.95 the position is 0.95·3 = 2.85, between 4 and 8, giving 4 + 0.85·4 = 7.4; for 0.25 it
  // is 0.75, giving 1 + 0.75 = 1.75.
  for (const Case c : {Case{0, 1}, Case{1, 8}, Case{0.5, 3}, Case{0.25, 1.75}, Case{0.95, 7.4}}) {
    EXPECT_DOUBLE_EQ(SortedQuantile(sorted, c.p), c.value) << c.p;
  }
  EXPECT_EQ(SortedQuantile(std::vector<double>{5}, 0.3), 5);
  EXPECT_TRUE(std::isnan(SortedQuantile(std::vector<float>{}, 0.5)));
}

TEST(CorrelationTest, WorkedOutByHand) {
  // Deviations ±1.5, ±0.5 in both: Σxy = 4, Σx² = Σy² = 5.
  EXPECT_DOUBLE_EQ(Pearson({1, 2, 3, 4}, {1, 3, 2, 4}), 0.8);
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3, 4}, {1, 3, 2, 4}), 0.8);
  // Monotone but not linear: ranks agree fully.
  EXPECT_LT(Pearson({1, 2, 3}, {1, 10, 100}), 0.95);
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3}, {1, 10, 100}), 1);
  EXPECT_DOUBLE_EQ(Spearman({1, 2, 3}, {30, 20, 10}), -1);
  EXPECT_TRUE(std::isnan(Pearson({1, 2, 3}, {7, 7, 7})));  // no spread
  EXPECT_TRUE(std::isnan(Pearson({1}, {2})));
  // The two 10s share ranks 2 and 3 and both get their mean, 2.5.
  EXPECT_EQ(Ranks({10, 20, 10, 5}), (std::vector<double>{2.5, 4, 2.5, 1}));
}

}  // namespace
}  // namespace telk
