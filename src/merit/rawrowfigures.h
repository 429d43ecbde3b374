#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "merit/historyfigures.h"
#include "reading/resultfile.h"

namespace telk {

// The figures of every item of a reading that hands its rows as they lie in the file
// (TResultReading::RawRows), in one pass: the rows are read into rooms that go round, and
// each room's columns are stepped where they lie, in parts on the processors there are,
// while the next room is read — no copy of the values is made. The same figures, to the
// last bit, as rows read one by one give (no rows kept for steadiness).
std::vector<std::optional<THistoryFigures>> ReadRawRowFigures(
    TResultReading& reading, const TRawRowLayout& layout, size_t columns,
    const std::vector<double>& crossValues, const TReadProgress& onProgress = {});

}  // namespace telk
