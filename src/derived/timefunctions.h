#pragma once

#include <cstddef>
#include <vector>

namespace telk {

// Functions of a whole history over time, for derived channels. A history may hold restarts:
// where time does not go forward from one record to the next, a new stretch begins, and
// each function looks only at records of the same stretch (the records a restart overwrites
// are never mixed with the ones that replace them).

// The derivative over time at each record: the slope between its neighbours in its stretch,
// one-sided at the stretch's ends; NaN for a stretch of one record.
std::vector<double> TimeDerivative(const std::vector<double>& times,
                                   const std::vector<double>& values);

// The mean of `count` records around each record (as many before as after it; one more after
// for an even count), fewer where its stretch ends sooner.
std::vector<double> MovingAverage(const std::vector<double>& times,
                                  const std::vector<double>& values, size_t count);

// The integral over time from the first record to each (trapezoids); a step back in time
// adds nothing.
std::vector<double> RunningIntegral(const std::vector<double>& times,
                                    const std::vector<double>& values);

}  // namespace telk
