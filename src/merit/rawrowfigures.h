#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "merit/historyfigures.h"
#include "reading/resultfile.h"

namespace telk {

// The figures of every item of a reading that hands its rows as they lie in the file
// (TResultReading::RawRows), in one pass: the file's pieces are read into rooms that go round,
// on all the processors at once, and the columns are stepped where they lie, each processor
// its share of them through every room — no copy of the values is made. The same figures, to
// the last bit, as rows read one by one give (no rows kept for steadiness).
// How the pass is shared out: the threads that read and step (0: one per processor, at most
// four; fewer when the system gives no more) and the bytes of a piece. Each reader has two
// rooms, which stay in its processor's cache (pieces of 512 KB were 1.04 times slower than
// 1 MB for an XTV file: each room is a turn and a hand-over).
struct TRawRowSharing {
  size_t threads = 0;
  size_t pieceBytes = size_t{1} << 20;
};

// The figures of the reading's items, `columns` of them at first and those the reading adds
// (AddListedItems) after them, each added item's value `earlier` in every row before its list.
std::vector<std::optional<THistoryFigures>> ReadRawRowFigures(
    TResultReading& reading, size_t columns, const std::vector<double>& crossValues,
    const TProgress& onProgress = {}, const TRawRowSharing& sharing = {}, float earlier = 0.0f);

}  // namespace telk
