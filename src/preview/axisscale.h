#pragma once

#include <string>
#include <vector>

namespace telk {

// How a value axis is drawn: its range, the step of its ticks, and how its labels are written.
struct TAxisScale {
  double min = 0, max = 1;
  double step = 0.1;  // between ticks, on round values
  int decimals = 1;   // the fewest that tell the ticks apart
  int power = 0;      // the labels show value / 10^power; 0 for plain values
};

// The axis of values from `low` to `high` fitted automatically: a margin of a twentieth of
// the span on each side and both ends on round ticks, so that every curve stands inside the
// frame; a flat curve gets a band around it. `scaled`: values far from 1 (from 10^5 on, below
// 10^-3) are labelled in a power of ten, a multiple of 3, that the axis title names.
TAxisScale FittedAxis(double low, double high, bool scaled, int maxTicks = 8);

// The labels of an axis whose range is given (by the user): the range kept as it is.
TAxisScale GivenAxis(double min, double max, bool scaled, int maxTicks = 8);

// The fewest decimals that tell apart labels `step` apart (a round step).
int LabelDecimals(double step);

// A tick of an axis: its value and its label.
struct TTick {
  double value;
  std::string label;
};
// The ticks of an axis over [min, max] on the multiples of `step` (zero exactly, where it is
// in range), each labelled value / 10^power with `decimals` decimals; never "-0" (a tick at
// zero reached as a sum of steps reads "0").
std::vector<TTick> AxisTicks(double min, double max, double step, int power, int decimals);

// "10⁶", "10⁻³": the power of ten an axis title names.
std::string PowerOfTenText(int power);

// The axis title with its power of ten before the unit after the last comma ("давление в
// объёме, Pa" → "давление в объёме, 10⁶ Pa"), or after the title without a unit.
std::string TitleWithPower(const std::string& title, int power);

}  // namespace telk
