#pragma once

#include <cstddef>
#include <optional>

#include "merit/rowfigures.h"

namespace telk {

// The crossings looked for: the values, and per value and column the times found.
struct TCrossingState {
  const double* levels;
  const float *above, *below;  // the single-precision bounds of each value
  size_t count, columns;
  std::optional<double>*up, *down;
};

// The columns' state, as the step of a row changes it.
struct TColumnState {
  float *last, *minimum, *minimumTime, *maximum, *maximumTime;
  double *integral, *sum;
  TCrossingState crossings;
  double lastTime;  // of the row before the rows of a step
};

// Steps the columns from `from` to `to` through the batch's rows (its times and steps
// begun), column k's value of the first row at `values + 4 (k - from)`, each row `stride`
// bytes on: in vectors of as many columns as the processor takes at once, each column's
// arithmetic that of one history at a time.
void StepColumnsThrough(const TColumnState& state, size_t from, size_t to,
                        const unsigned char* values, size_t stride, const TRowBatch& batch);

// The value at `at`, in the file's order of bytes, as a reader takes it (`raw + 0.0f`).
float ValueAt(const unsigned char* at, bool bigEndian);

}  // namespace telk
