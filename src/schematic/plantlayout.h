#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deck/componentmodel.h"
#include "deck/deckcards.h"
#include "schematic/builders.h"
#include "schematic/model.h"

namespace telk {

// What laying the whole plant out did.
struct TPlantLayout {
  int32_t Components = 0;             // series built from hydrodynamic components
  int32_t HeatStructures = 0;         // series built from heat-structure surfaces
  std::vector<std::string> Problems;  // components that did not build, and why
  std::vector<int32_t> Unclosed;      // junctions whose ends the elevations keep apart
  int32_t Connectors = 0;             // junctions drawn as connector lines
  int32_t Crossings = 0;              // volumes of one component crossing another's
};

// Appends a series for every hydrodynamic component of the deck, built as the components
// window builds one (flipped and attached never: the layout places them), and places them
// so that the ends joined by a spanning forest of the junctions touch exactly. Each volume
// keeps its length and elevation change; only the horizontal sense of each component and
// the start of each tree of the forest are chosen: flow from left to right where it can,
// few crossings, short connectors (loops close). Every other junction becomes a connector.
// With `withHeatStructures` the surfaces of the heat structures follow, beside their
// components. Series already in the model stay; the plant goes to the right of them.
TPlantLayout BuildWholePlant(TSchematicModel& model, const TComponentModel& components,
                             const TDeckCards& deck, bool withHeatStructures,
                             const TBuildSettings& settings, char decimalSeparator);

// What the layout tells the user, a line each: components that did not build, junctions
// whose ends do not meet in height, and the counts.
std::vector<std::string> PlantLayoutReport(const TPlantLayout& layout);

// How many pairs of volumes of different hydrodynamic series cross or overlap (ends that
// merely touch do not count).
int32_t CountCrossings(const TSchematicModel& model);

}  // namespace telk
