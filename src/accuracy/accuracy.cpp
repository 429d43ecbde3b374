/*
 * Judges a calculated history against a measured one. VariableAccuracy first makes each a single
 * function of time with LatestHistory, and HistoryAccuracy does the rest. HistoryAccuracy picks
 * the window, checks that both histories cover it, resamples both at N points and hands them to
 * SpectralFigures; when the settings ask for it, it repeats this with each signal mirrored.
 * ReadWeights and NormalisedWeights turn a CSV of per-variable weights into fractions summing to
 * 1, and TotalAccuracy combines them with each variable's AA. Every failure throws Error with a
 * message naming the variable or line.
 */
#include "accuracy/accuracy.h"

#include <algorithm>
#include <cmath>

#include "accuracy/resample.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/trim.h"

namespace telk {
namespace {

// Both ends in their shortest text, joined by an ellipsis: 0 and 2.5 give "0…2.5 s".
std::string Range(double from, double to) {
  return ShortestDoubleText(from) + "…" + ShortestDoubleText(to) + " s";
}

}  // namespace

TVariableAccuracy VariableAccuracy(const std::string& variable, const TCurve& calculation,
                                   const TCurve& measurement, const TAccuracySettings& settings) {
  return HistoryAccuracy(variable, LatestHistory(calculation), LatestHistory(measurement),
                         settings);
}

template <typename C, typename M>
TVariableAccuracy HistoryAccuracy(const std::string& variable, THistoryView<C> calc,
                                  THistoryView<M> exp, const TAccuracySettings& settings) {
  if (calc.x.empty()) throw Error(variable + ": в расчёте нет ни одной точки");
  if (exp.x.empty()) throw Error(variable + ": в измерении нет ни одной точки");
  TVariableAccuracy result;
  result.variable = variable;
  result.points = settings.points;
  // By default the window is the overlap of both histories: a calculation over 0…10 and a
  // measurement over 1…12 give 1…10.
  result.from = settings.from.value_or(std::max<double>(calc.x.front(), exp.x.front()));
  result.to = settings.to.value_or(std::min<double>(calc.x.back(), exp.x.back()));
  // Negated, so a NaN bound also counts as an empty window.
  if (!(result.to > result.from)) {
    throw Error(variable + ": окно " + Range(result.from, result.to) + " пусто (расчёт " +
                Range(calc.x.front(), calc.x.back()) + ", измерение " +
                Range(exp.x.front(), exp.x.back()) + ")");
  }
  // With the window 1…10 and 4 points, span is 9 and last is 1 + 9·3/4 = 7.75, the latest time
  // Resample samples; a history need only reach 7.75, not 10.
  const double span = result.to - result.from;
  // The last point resampled is one step before the window's end.
  const double last = result.from + span * static_cast<double>(settings.points - 1) /
                                        static_cast<double>(settings.points);
  const auto cover = [&](auto history, const char* what) {
    if (!Covers(history, result.from, last)) {
      throw Error(variable + ": " + what + " " + Range(history.x.front(), history.x.back()) +
                  " не охватывает окно " + Range(result.from, result.to));
    }
  };
  // The measurement is checked first, so when neither covers the window its range is the one
  // reported.
  cover(exp, "измерение");
  cover(calc, "расчёт");
  // Resample needs the coverage just checked; both signals come out with exactly settings.points
  // values.
  const std::vector<double> c = Resample(calc, result.from, span, settings.points);
  const std::vector<double> e = Resample(exp, result.from, span, settings.points);
  const auto figures = [&](const std::vector<double>& a, const std::vector<double>& b,
                           double duration) {
    // SpectralFigures returns nothing only when the measurement's spectrum sums to zero.
    const std::optional<TSpectralFigures> found = SpectralFigures(a, b, duration, settings.cutoff);
    if (!found) throw Error(variable + ": спектр измерения в окне - нули, AA не определена");
    return *found;
  };
  result.figures = figures(c, e, span);
  // The mirrored signals have 2N points at the same spacing, so their duration is twice the span.
  if (settings.mirror) result.mirrored = figures(Mirrored(c), Mirrored(e), 2 * span);
  return result;
}

// The template is defined in this file, so each pairing of single and double precision is
// instantiated here for callers elsewhere.
template TVariableAccuracy HistoryAccuracy(const std::string&, THistoryView<float>,
                                           THistoryView<float>, const TAccuracySettings&);
template TVariableAccuracy HistoryAccuracy(const std::string&, THistoryView<float>,
                                           THistoryView<double>, const TAccuracySettings&);
template TVariableAccuracy HistoryAccuracy(const std::string&, THistoryView<double>,
                                           THistoryView<float>, const TAccuracySettings&);
template TVariableAccuracy HistoryAccuracy(const std::string&, THistoryView<double>,
                                           THistoryView<double>, const TAccuracySettings&);

// The CSV dialect is taken from the first non-blank line. A row counts only with exactly two
// fields and a readable second one. The first non-blank line may fail this and is skipped as the
// header; any later failure throws. A repeated variable keeps its last weight.
std::map<std::string, double> ReadWeights(const TextLines& lines, const std::string& name) {
  std::map<std::string, double> weights;
  std::optional<TCsvDialect> dialect;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (Trim(lines[k]).empty()) continue;
    const bool first = !dialect;
    if (first) dialect = TCsvDialect::OfFirstLine(lines[k]);
    const std::vector<std::string> fields = dialect->Split(lines[k]);
    const std::optional<double> weight =
        fields.size() == 2 ? dialect->Number(fields[1]) : std::nullopt;
    if (!weight && first) continue;  // the header
    // k + 1 counts blank lines too, so the number matches the file's own line. A NaN, infinite or
    // negative weight is refused.
    if (!weight || !std::isfinite(*weight) || *weight < 0) {
      throw Error("Строка " + std::to_string(k + 1) + " файла весов " + name +
                  ": нужно \"переменная,вес\" с весом - неотрицательным числом");
    }
    // Names are trimmed, so "p , 2" and "p,2" give the same key.
    weights[std::string(Trim(fields[0]))] = *weight;
  }
  return weights;
}

// Weights 1 and 3 give 0.25 and 0.75, in the order of `variables`. Without a map each variable
// gets 1/n. An empty list, or weights that are all zero, throw.
std::vector<double> NormalisedWeights(const std::vector<std::string>& variables,
                                      const std::map<std::string, double>* weights) {
  std::vector<double> normalised;
  double sum = 0;
  for (const std::string& variable : variables) {
    double weight = 1;
    if (weights != nullptr) {
      const auto found = weights->find(variable);
      if (found == weights->end()) throw Error("В файле весов нет веса переменной " + variable);
      weight = found->second;
    }
    normalised.push_back(weight);
    sum += weight;
  }
  if (!(sum > 0)) throw Error("Сумма весов - ноль");
  for (double& weight : normalised) weight /= sum;
  return normalised;
}

// Only as many terms as weights are summed; `aa` must be at least that long.
double TotalAccuracy(const std::vector<double>& weights, const std::vector<double>& aa) {
  double total = 0;
  for (size_t k = 0; k < weights.size(); ++k) total += weights[k] * aa[k];
  return total;
}

}  // namespace telk
