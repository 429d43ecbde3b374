#pragma once

#include <cstdint>
#include <vector>

#include "schematic/model.h"
#include "schematic/segments.h"

namespace telk {

// Pairs of crossing segments of different owners; owners are 0..owners-1. Segments of no
// length cross nothing.
int32_t CountSegmentCrossings(const std::vector<TSegment>& segments, int owners);

// How many pairs of volumes of different hydrodynamic series cross or overlap (ends that
// merely touch do not count).
int32_t CountCrossings(const TSchematicModel& model);

}  // namespace telk
