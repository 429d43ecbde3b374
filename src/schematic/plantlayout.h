#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deck/componentmodel.h"
#include "deck/deckcards.h"
#include "schematic/builders.h"
#include "schematic/model.h"

namespace telk {

// What the whole plant is laid out with.
struct TPlantOptions {
  bool WithHeatStructures = false;  // the heat structures' surfaces beside their components
  bool ToScale = false;             // every volume with its true horizontal length
};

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
// keeps its elevation change, so junction ends stay level and loops close; horizontal
// lengths are drawn shorter where they would not let the plant be read (see drawnlengths.h)
// unless the options ask for them to scale. Only the horizontal sense of each component and
// the start of each tree of the forest are chosen: flow from left to right where it can,
// few crossings, short connectors. Every other junction becomes a connector. The surfaces
// of the heat structures may follow, beside their components (see heatstructurelayout.h).
// Series already in the model stay; the plant goes to the right of them.
TPlantLayout BuildWholePlant(TSchematicModel& model, const TComponentModel& components,
                             const TDeckCards& deck, const TPlantOptions& options,
                             const TBuildSettings& settings, char decimalSeparator);

// The placing part of BuildWholePlant, for series built otherwise (from an XTV file's
// components): places the series by the components' junctions from `left` on, drawn to
// scale or with the drawn lengths and heights; fills the layout's junction figures.
void LayOutPlant(TSchematicModel& model, const std::vector<TSeries*>& series,
                 const TComponentModel& components, bool toScale, double left,
                 TPlantLayout& result);
// Right of every series already in the model: where a new plant may start.
double RightOfPicture(const TSchematicModel& model);

// Warnings of the layout, a line each: components that did not build, junctions whose ends
// do not meet in height.
std::vector<std::string> PlantLayoutWarnings(const TPlantLayout& layout);
// The layout's counts in one line.
std::string PlantLayoutSummary(const TPlantLayout& layout);
// The warnings, then the counts.
std::vector<std::string> PlantLayoutReport(const TPlantLayout& layout);

}  // namespace telk
