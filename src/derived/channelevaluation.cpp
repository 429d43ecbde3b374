/*
 * Evaluates a read expression tree over every record at once. Each binding of a node becomes a
 * full column first; time functions get theirs by evaluating their inner node recursively. Then
 * the node's library text runs once per row. Evaluate puts a cache in front of the column source
 * so each column is fetched once per call.
 */
#include <cmath>
#include <map>

#include "derived/channelnode.h"
#include "derived/derivedchannel.h"
#include "derived/timefunctions.h"

// The evaluation of a read expression over whole histories: the functions of a history
// first, then the library's text row by row.
namespace telk {
namespace {

using TColumnSource = std::function<const std::vector<double>&(size_t)>;

std::vector<double> Reduce(TBindingKind kind, const std::vector<size_t>& columns, size_t rows,
                           const TColumnSource& column) {
  // Max starts at minus infinity and Min at plus infinity so the first column replaces them. A
  // NaN, such as the padding of a short column, is then never taken by std::max or std::min, but
  // it spreads through a sum or average.
  std::vector<double> result(rows, kind == TBindingKind::Max   ? -HUGE_VAL
                                   : kind == TBindingKind::Min ? HUGE_VAL
                                                               : 0.0);
  for (size_t k : columns) {
    const std::vector<double>& values = column(k);
    for (size_t row = 0; row < rows; ++row) {
      switch (kind) {
        case TBindingKind::Max:
          result[row] = std::max(result[row], values[row]);
          break;
        case TBindingKind::Min:
          result[row] = std::min(result[row], values[row]);
          break;
        default:
          result[row] += values[row];
          break;
      }
    }
  }
  if (kind == TBindingKind::Avg) {
    // The per-row sum is divided by the number of matched columns: values 2 and 4 give 3.
    for (double& value : result) value /= static_cast<double>(columns.size());
  }
  return result;
}

std::vector<double> EvaluateNode(const TNode& node, const std::vector<double>& times,
                                 const TColumnSource& column) {
  const size_t rows = times.size();
  std::vector<std::vector<double>> inputs(node.bindings.size());
  for (size_t b = 0; b < node.bindings.size(); ++b) {
    const TBinding& binding = node.bindings[b];
    switch (binding.kind) {
      case TBindingKind::Column:
        inputs[b] = column(binding.columns.front());
        break;
      case TBindingKind::Time:
        inputs[b] = times;
        break;
      case TBindingKind::Derivative:
        inputs[b] = TimeDerivative(times, EvaluateNode(*binding.inner, times, column));
        break;
      case TBindingKind::Smooth:
        inputs[b] =
            MovingAverage(times, EvaluateNode(*binding.inner, times, column), binding.count);
        break;
      case TBindingKind::Integral:
        inputs[b] = RunningIntegral(times, EvaluateNode(*binding.inner, times, column));
        break;
      default:
        inputs[b] = Reduce(binding.kind, binding.columns, rows, column);
        break;
    }
  }
  // Compiled once per node and call. The parser's variables point into compiled.values, so every
  // value of a row is set before Eval.
  TCompiled compiled(node);
  std::vector<double> result(rows);
  for (size_t row = 0; row < rows; ++row) {
    for (size_t b = 0; b < inputs.size(); ++b) compiled.values[b] = inputs[b][row];
    result[row] = compiled.parser.Eval();
  }
  return result;
}

}  // namespace

std::vector<double> TDerivedChannel::Evaluate(
    const std::vector<double>& times,
    const std::function<std::vector<double>(size_t)>& column) const {
  std::map<size_t, std::vector<double>> cache;
  const TColumnSource cached = [&](size_t k) -> const std::vector<double>& {
    auto found = cache.find(k);
    if (found == cache.end()) {
      std::vector<double> values = column(k);
      // Padding with NaN or cutting to the count of times makes every row below times.size()
      // readable. std::map keeps returned references valid as more columns are added.
      values.resize(times.size(), NAN);
      found = cache.emplace(k, std::move(values)).first;
    }
    return found->second;
  };
  return EvaluateNode(*root_, times, cached);
}

}  // namespace telk
