#pragma once

#include "schematic/model.h"
#include "schematic/segments.h"

namespace telk {

// What fitting a schematic into a picture starts from: the box of every series with the
// origin, and how many pixels the widest drawn series reaches past its centre line (its
// volumes' size and its sideways shift, held within 2^20 for a damaged model file).
struct TModelExtent {
  TBox box;
  int reach = 0;
};
TModelExtent ModelExtent(const TSchematicModel& model);

}  // namespace telk
