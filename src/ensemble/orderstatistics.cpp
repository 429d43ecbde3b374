/*
 * Computes the confidence of order-statistic tolerance bounds and the Pearson and Spearman
 * coefficients. RunsNeeded and LargestOrder are linear searches that call ToleranceConfidence for
 * each step.
 */
#include "ensemble/orderstatistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace telk {

// For example, one-sided order 1 at γ = 0.95 leaves the single term 0.95^n. At n = 59 that is
// about 0.0485, giving a confidence of 0.9515; at n = 58 it is about 0.051, giving 0.949. That is
// why 59 is needed.
double ToleranceConfidence(int n, int order, const TToleranceSpec& spec) {
  const int leftOut = spec.twoSided ? 2 * order : order;
  if (order < 1 || n < leftOut) return 0;
  // 1 − P(Binomial(n, γ) > n − leftOut) = 1 − Σ_{j<leftOut} C(n, j) (1 − γ)^j γ^(n − j):
  // the few terms of the tail, each from the last, in logarithms for large n.
  const double g = spec.coverage;
  double tail = 0;
  for (int j = 0; j < leftOut; ++j) {
    const double logTerm = std::lgamma(n + 1.0) - std::lgamma(j + 1.0) - std::lgamma(n - j + 1.0) +
                           j * std::log1p(-g) + (n - j) * std::log(g);
    tail += std::exp(logTerm);
  }
  return 1 - tail;
}

int RunsNeeded(int order, const TToleranceSpec& spec) {
  // The search starts at the left-out count, because fewer runs give a confidence of 0.
  int n = spec.twoSided ? 2 * order : order;
  while (ToleranceConfidence(n, order, spec) < spec.confidence) ++n;
  return n;
}

std::optional<int> LargestOrder(int n, const TToleranceSpec& spec) {
  std::optional<int> best;
  // The loop stops at the first order whose confidence is below β. At the latest this happens once
  // the left-out count exceeds n, where the confidence is 0.
  for (int order = 1; ToleranceConfidence(n, order, spec) >= spec.confidence; ++order) {
    best = order;
  }
  return best;
}

double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  // Only the first min(x, y) pairs are used.
  const size_t n = std::min(x.size(), y.size());
  if (n < 2) return NAN;
  const double mx = std::accumulate(x.begin(), x.begin() + n, 0.0) / n;
  const double my = std::accumulate(y.begin(), y.begin() + n, 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (size_t k = 0; k < n; ++k) {
    sxy += (x[k] - mx) * (y[k] - my);
    sxx += (x[k] - mx) * (x[k] - mx);
    syy += (y[k] - my) * (y[k] - my);
  }
  if (sxx == 0 || syy == 0) return NAN;
  return sxy / std::sqrt(sxx * syy);
}

// A stable sort of indices groups equal values. For example, 10, 20, 20, 30 gives ranks 1, 2.5,
// 2.5, 4.
std::vector<double> Ranks(const std::vector<double>& values) {
  std::vector<size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (size_t k = 0; k < order.size();) {
    size_t end = k + 1;
    while (end < order.size() && values[order[end]] == values[order[k]]) ++end;
    const double shared = (k + 1 + end) / 2.0;  // the mean of ranks k + 1 … end
    for (size_t j = k; j < end; ++j) ranks[order[j]] = shared;
    k = end;
  }
  return ranks;
}

double Spearman(const std::vector<double>& x, const std::vector<double>& y) {
  return Pearson(Ranks(x), Ranks(y));
}

}  // namespace telk
