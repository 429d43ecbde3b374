#pragma once

#include <ostream>

#include "cli/options.h"

namespace telk::cli {

// telk-cli compare --accuracy: the spectral figures (AA, WF) of each variable of the
// calculation against the measurement, then their weighted total. Exit 1 when --accept is
// given and the total exceeds it.
int CompareAccuracy(const TOptions& options, std::ostream& err);

}  // namespace telk::cli
