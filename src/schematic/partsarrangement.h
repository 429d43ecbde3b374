#pragma once

#include "schematic/plantgraph.h"
#include "schematic/segments.h"

namespace telk {

// Adds the ends of the node's volumes, where it is laid out, to `box`.
void AddToBox(const TNode& node, TBox& box);
// The box of the whole laid-out plant.
TBox PlantBox(const TPlantGraph& graph);

// The parts of a laid-out plant that no junction joins, arranged in rows and columns so that
// together they fill a picture `ratio` times as wide as it is high (see PackBoxes), from
// `left` on and from height 0 up. The trees of one part (joined by connectors) stay side by
// side in their order, their lowest points on one line.
void ArrangeParts(TPlantGraph& graph, double left, double ratio);

}  // namespace telk
