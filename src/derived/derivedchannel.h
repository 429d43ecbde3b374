#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "derived/expressionerror.h"

namespace telk {

struct TChannelNode;  // an expression read, as the expression library is given it

// A channel computed from the columns of a table: an expression over the columns' names
// ("tempf 555010000 - sattemp 555010000"), `time`, the usual arithmetic and functions, and
// functions of the whole history — ddt(x) the derivative over time, smooth(x, N) the mean of
// N records around each, integral(x) the integral from the first record — and, over every
// column whose code matches a pattern, sum(name 100*), max(httemp *), min(…), avg(…).
class TDerivedChannel {
 public:
  // Reads the expression against the table's column names ("name code", or a single word for
  // a channel of one's own). Throws TExpressionError naming the place of the first fault.
  static TDerivedChannel Parse(std::string_view text, const std::vector<std::string>& columns);

  TDerivedChannel(TDerivedChannel&&) noexcept;
  TDerivedChannel& operator=(TDerivedChannel&&) noexcept;
  ~TDerivedChannel();

  // The columns the expression reads, each once, in increasing order.
  const std::vector<size_t>& Columns() const { return columns_; }

  // The channel's value at each time. `column(k)` gives column k's values, one per time; it
  // is asked only for Columns().
  std::vector<double> Evaluate(const std::vector<double>& times,
                               const std::function<std::vector<double>(size_t)>& column) const;

 private:
  TDerivedChannel();
  std::unique_ptr<TChannelNode> root_;
  std::vector<size_t> columns_;
};

}  // namespace telk
