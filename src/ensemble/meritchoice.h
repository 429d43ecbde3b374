#pragma once

#include <optional>
#include <string>

#include "ensemble/orderstatistics.h"
#include "merit/historyfigures.h"

namespace telk {

// Which of a run's figures stands for it in the bounds and the sensitivities.
struct TMeritChoice {
  enum Kind { kMax, kMin, kLast, kMean, kIntegral, kCross } kind = kMax;
  double crossValue = 0;  // for kCross: the value whose first crossing, either way, counts
  std::string text = "max";
};

// Reads max, min, last, mean, integral or cross=V; throws Error for another text.
TMeritChoice ParseMeritChoice(const std::string& text);

// The figure chosen, none for a crossing that does not happen.
std::optional<double> MeritOf(const THistoryFigures& figures, const TMeritChoice& choice);

// The figure as the tables write it: values of the file (max, min, last) as single-precision
// texts, computed ones (mean, integral, a crossing's time) as double texts.
std::string MeritText(double value, const TMeritChoice& choice);

// Reads γ/β[:one|:two] (0.95/0.95, 0.95/0.95:two); throws Error for another text.
TToleranceSpec ParseToleranceSpec(const std::string& text);

}  // namespace telk
