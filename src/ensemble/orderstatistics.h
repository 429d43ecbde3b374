#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace telk {

// Non-parametric tolerance bounds from order statistics. Of n runs, the bound leaves out
// the `order` most extreme values on each bounded side: one side (the order-th largest is
// an upper bound) or both sides (the order-th smallest and the order-th largest).
struct TToleranceSpec {
  double coverage = 0.95;    // the share of the population the bound must cover (γ)
  double confidence = 0.95;  // how sure we are that it does (β)
  bool twoSided = false;
};

// The confidence that the bound of the given order over n runs covers `coverage` of the
// population: P(Binomial(n, coverage) ≤ n − left out), left out = order, or twice the
// order for two sides.
double ToleranceConfidence(int n, int order, const TToleranceSpec& spec);

// The smallest number of runs for a bound of the order: 59, 93, 124 for one-sided orders
// 1, 2, 3 at 95 %/95 %; 93, 153, 208 two-sided.
int RunsNeeded(int order, const TToleranceSpec& spec);

// The largest order that n runs allow (the bound nearest the population's), none when n
// is fewer than RunsNeeded(1).
std::optional<int> LargestOrder(int n, const TToleranceSpec& spec);

// The p-quantile (0 ≤ p ≤ 1) of values sorted ascending, linear between the closest ranks
// (the position (n − 1)·p: p = 0 the smallest, p = 1 the largest). NaN for none.
template <typename T>
double SortedQuantile(const std::vector<T>& sorted, double p) {
  if (sorted.empty()) return NAN;
  const double h = static_cast<double>(sorted.size() - 1) * p;
  const size_t below = static_cast<size_t>(h);
  if (below + 1 >= sorted.size()) return sorted.back();
  return sorted[below] + (h - static_cast<double>(below)) *
                             (static_cast<double>(sorted[below + 1]) - sorted[below]);
}

// Pearson's coefficient of correlation of pairs; NaN for fewer than two or no spread.
double Pearson(const std::vector<double>& x, const std::vector<double>& y);
// The ranks of the values from 1, ties sharing the mean of their ranks.
std::vector<double> Ranks(const std::vector<double>& values);
// Spearman's: Pearson's of the ranks.
double Spearman(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace telk
