#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accuracy/fftbm.h"
#include "accuracy/resample.h"
#include "preview/curve.h"
#include "shell/textfile.h"

namespace telk {

// How the accuracy of a calculation is judged against a measurement.
struct TAccuracySettings {
  size_t points = 1024;            // N, a power of two
  std::optional<double> from, to;  // the window; the overlap of both histories by default
  std::optional<double> cutoff;    // Hz: the frequencies above it are left out
  bool mirror = false;             // also each signal followed by its reversal
};

// The figures of one variable: both histories resampled at N points over the window.
struct TVariableAccuracy {
  std::string variable;
  size_t points = 0;
  double from = 0, to = 0;
  TSpectralFigures figures;
  std::optional<TSpectralFigures> mirrored;  // with the mirror
};

// The accuracy of the calculation's history against the measurement's (each as its file
// holds it: a restart's records hold from their time on). Throws Error naming the variable
// when the window is empty, a history does not cover it (with its range), or the
// measurement's spectrum sums to zero.
TVariableAccuracy VariableAccuracy(const std::string& variable, const TCurve& calculation,
                                   const TCurve& measurement, const TAccuracySettings& settings);
// The same of histories already made one function of time (see LatestHistory), held as
// curves or as views of columns (single or double precision).
template <typename C, typename M>
TVariableAccuracy HistoryAccuracy(const std::string& variable, THistoryView<C> calculation,
                                  THistoryView<M> measurement, const TAccuracySettings& settings);
inline TVariableAccuracy HistoryAccuracy(const std::string& variable, const TCurve& calculation,
                                         const TCurve& measurement,
                                         const TAccuracySettings& settings) {
  return HistoryAccuracy(variable, ViewOf(calculation), ViewOf(measurement), settings);
}

// The weights of a file of weights (CSV: variable, weight; a first line whose weight is not
// a number is its header). Throws Error naming the line of a wrong one.
std::map<std::string, double> ReadWeights(const TextLines& lines, const std::string& name);

// The weights of the variables, normalised to sum 1: from `weights` when given (every
// variable must have one), equal otherwise. Throws Error naming a variable without one.
std::vector<double> NormalisedWeights(const std::vector<std::string>& variables,
                                      const std::map<std::string, double>* weights);

// The total AA: Σ w_i·AA_i.
double TotalAccuracy(const std::vector<double>& weights, const std::vector<double>& aa);

}  // namespace telk
