/*
 * Reads the user's choice of figure of merit and tolerance bound from text, takes the chosen
 * figure from a run's history figures, and formats it for the tables. The parsed choice keeps its
 * text so the tables can echo it.
 */
#include "ensemble/meritchoice.h"

#include <algorithm>

#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"

namespace telk {

// Names must match exactly. "cross=" followed by a number with a dot decimal (for example
// "cross=0.5") gives a crossing choice; "cross=" followed by something that is not a number falls
// through to the error.
TMeritChoice ParseMeritChoice(const std::string& text) {
  static const std::pair<const char*, TMeritChoice::Kind> kNames[] = {
      {"max", TMeritChoice::kMax},
      {"min", TMeritChoice::kMin},
      {"last", TMeritChoice::kLast},
      {"mean", TMeritChoice::kMean},
      {"integral", TMeritChoice::kIntegral}};
  for (const auto& [name, kind] : kNames) {
    if (text == name) return {kind, 0, text};
  }
  if (text.starts_with("cross=")) {
    if (const auto value = ParseReal(text.substr(6), '.')) {
      return {TMeritChoice::kCross, *value, text};
    }
  }
  throw Error("показатель \"" + text +
              "\": нужен max, min, last, mean, integral или cross=ЗНАЧЕНИЕ");
}

std::optional<double> MeritOf(const THistoryFigures& f, const TMeritChoice& choice) {
  switch (choice.kind) {
    case TMeritChoice::kMax:
      return f.maximum;
    case TMeritChoice::kMin:
      return f.minimum;
    case TMeritChoice::kLast:
      return f.last;
    case TMeritChoice::kMean:
      return f.mean;
    case TMeritChoice::kIntegral:
      return f.integral;
    // A crossing breaks out of the switch and is looked up among the figure's crossings below.
    case TMeritChoice::kCross:
      break;
  }
  for (const TCrossing& crossing : f.crossings) {
    // The match is by exact equality with the parsed value.
    if (crossing.value != choice.crossValue) continue;
    // When the value is crossed both ways, the earlier time counts.
    if (crossing.up && crossing.down) return std::min(*crossing.up, *crossing.down);
    // With neither direction present, this returns the empty up, so the figure is none.
    return crossing.up ? crossing.up : crossing.down;
  }
  return std::nullopt;
}

std::string MeritText(double value, const TMeritChoice& choice) {
  const bool ofFile = choice.kind == TMeritChoice::kMax || choice.kind == TMeritChoice::kMin ||
                      choice.kind == TMeritChoice::kLast;
  return ofFile ? ShortestSingleText(value) : ShortestDoubleText(value);
}

TToleranceSpec ParseToleranceSpec(const std::string& text) {
  const auto bad = [&] {
    return Error("граница \"" + text +
                 "\": нужно ДОЛЯ/ДОВЕРИЕ[:one|:two], обе между 0 и 1 (например 0.95/0.95)");
  };
  TToleranceSpec spec;
  std::string numbers = text;
  // Without a colon the bound is one-sided. With one, the text after the first colon must be
  // exactly "one" or "two", as in "0.9/0.99:two".
  if (const size_t colon = text.find(':'); colon != std::string::npos) {
    const std::string sides = text.substr(colon + 1);
    if (sides != "one" && sides != "two") throw bad();
    spec.twoSided = sides == "two";
    numbers = text.substr(0, colon);
  }
  const size_t slash = numbers.find('/');
  if (slash == std::string::npos) throw bad();
  const auto coverage = ParseReal(numbers.substr(0, slash), '.');
  const auto confidence = ParseReal(numbers.substr(slash + 1), '.');
  // The checks are written as negated ranges so that NaN fails. Both ends are open, so 0 and 1 are
  // rejected.
  if (!coverage || !confidence || !(*coverage > 0 && *coverage < 1) ||
      !(*confidence > 0 && *confidence < 1)) {
    throw bad();
  }
  spec.coverage = *coverage;
  spec.confidence = *confidence;
  return spec;
}

}  // namespace telk
