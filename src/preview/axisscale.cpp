/*
 * Turns a range of values into a drawn axis. FittedAxis widens the data range by a margin and puts
 * both ends on multiples of a step from NiceTickStep, while GivenAxis keeps the range it is
 * handed. Both then call ChooseLabels to fix the power of ten and the decimals of the labels.
 * AxisTicks writes the labels from that step, power and decimals, and TitleWithPower puts the same
 * power into the axis title.
 */
#include "preview/axisscale.h"

#include <cstdio>

#include <algorithm>
#include <cmath>

#include "preview/curve.h"

namespace telk {
namespace {

// The power of ten the labels of a range are shown in, and the decimals they need.
void ChooseLabels(TAxisScale& scale, bool scaled) {
  const double largest = std::max(std::abs(scale.min), std::abs(scale.max));
  scale.power = 0;
  // Only scaled axes whose largest end is at least 10^5 or below 10^-3 leave power 0. For example,
  // 2.5e6 gives log10 of 6.4, divided by 3 that is 2.13, floored to 2, times 3 gives power 6; 4e-4
  // gives -3.4, then -1.13, floored to -2, so power -6.
  if (scaled && std::isfinite(largest) && largest > 0 && (largest >= 1e5 || largest < 1e-3)) {
    scale.power = static_cast<int>(std::floor(std::log10(largest) / 3)) * 3;
  }
  scale.decimals = LabelDecimals(scale.step / std::pow(10.0, scale.power));
}

}  // namespace

int LabelDecimals(double step) {
  // The 1e-9 keeps a power-of-ten step whose log10 comes out a hair low from losing a decimal.
  // Step 0.2 gives log10 -0.70, floored to -1, so 1 decimal; step 5 gives 0 decimals. The result
  // is kept to 0..12, and a step that is not positive gives 1.
  return step > 0 ? std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 12) : 1;
}

TAxisScale FittedAxis(double low, double high, bool scaled, int maxTicks) {
  TAxisScale scale;
  if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
    low = 0;
    high = 1;
  }
  // For a flat curve at 3 the band is 2.5..3.5. The pad exceeds 0.5 only from |low| of 5e5 on,
  // where it is a millionth of the value.
  if (low == high) {  // a flat curve: a band around it (wider where a unit is lost)
    const double pad = std::max(0.5, std::abs(low) * 1e-6);
    low -= pad;
    high += pad;
  } else {
    const double margin = (high - low) / 20;
    low -= margin;
    high += margin;
  }
  // For data 0..10 the margin gives -0.5..10.5, a span of 11. NiceTickStep(11, 8) tries 1, which
  // gives 11 intervals, then 2, giving 5.5, so the step is 2. The ends become -2 and 12, which is
  // 7 intervals.
  scale.step = NiceTickStep(high - low, maxTicks);
  scale.min = std::floor(low / scale.step) * scale.step;
  scale.max = std::ceil(high / scale.step) * scale.step;
  // The ends on ticks may hold more ticks than asked: a larger step then.
  if ((scale.max - scale.min) / scale.step > maxTicks + 0.5) {
    scale.step = NiceTickStep(scale.max - scale.min, maxTicks);
    scale.min = std::floor(low / scale.step) * scale.step;
    scale.max = std::ceil(high / scale.step) * scale.step;
  }
  ChooseLabels(scale, scaled);
  return scale;
}

TAxisScale GivenAxis(double min, double max, bool scaled, int maxTicks) {
  TAxisScale scale;
  scale.min = min;
  scale.max = max;
  scale.step = NiceTickStep(max - min, maxTicks);
  ChooseLabels(scale, scaled);
  return scale;
}

std::vector<TTick> AxisTicks(double min, double max, double step, int power, int decimals) {
  std::vector<TTick> ticks;
  // A step that is not positive, a NaN step, an infinite end or a reversed range gives no ticks.
  if (!(step > 0) || !std::isfinite(min) || !std::isfinite(max) || max < min) return ticks;
  // The tolerance is measured in steps, so an end that lies on a tick except for rounding still
  // gets that tick.
  const double first = std::ceil(min / step - 1e-9), last = std::floor(max / step + 1e-9);
  if (last - first > 1000) return ticks;  // no axis has so many labels
  const double unit = std::pow(10.0, power);
  for (double k = first; k <= last; ++k) {
    const double value = k * step;  // a multiple, not a sum: zero is zero
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value / unit);
    std::string label = text;
    // A label that rounds to zero from below, such as -0.0001 with 1 decimal ("-0.0"), loses its
    // sign.
    if (label.front() == '-' && label.find_first_not_of("-0.") == std::string::npos) {
      label.erase(0, 1);
    }
    ticks.push_back({value, std::move(label)});
  }
  return ticks;
}

std::string PowerOfTenText(int power) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text = "10";
  if (power < 0) text += "⁻";
  const std::string digits = std::to_string(std::abs(power));
  // Each decimal digit of |power| picks its superscript, so -3 gives "10⁻³".
  for (const char digit : digits) text += kDigits[digit - '0'];
  return text;
}

std::string TitleWithPower(const std::string& title, int power) {
  if (power == 0) return title;
  // Only the last ", " counts, so "T, K" with power 3 becomes "T, 10³ K". A title without a comma
  // gets ", 10³" after it, and an empty title is only the power.
  const size_t comma = title.rfind(", ");
  if (comma == std::string::npos)
    return title.empty() ? PowerOfTenText(power) : title + ", " + PowerOfTenText(power);
  return title.substr(0, comma + 2) + PowerOfTenText(power) + " " + title.substr(comma + 2);
}

}  // namespace telk
