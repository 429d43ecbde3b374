#pragma once

#include <memory>
#include <string>
#include <utility>

#include "deck/componentmodel.h"
#include "deck/deckcards.h"
#include "schematic/heatstructurecards.h"
#include "schematic/model.h"

namespace telk {

// How the builder makes a component's series.
struct TBuildSettings {
  bool Flipped = false;       // the volumes in reverse order
  bool AttachToLast = false;  // starting from the end of the model's last series
  int32_t ShapeSetting = 2;   // the builder's "Вид" position (the volumes get one less)
  int32_t SizeSetting = 5;    // the builder's "Размер" position (the volumes get one less)
};

// Builds the series of one hydrodynamic component from the deck: one volume per volume of
// the component, its length and elevation change read from the deck's cards, running to
// the right and rising by its elevation change. The series is added to the model before
// its volumes are read, so it stays there when a card does not read: then Error says which
// card of which component. Returns the series.
TSeries& BuildSeriesFromComponent(TSchematicModel& model, const TDeckCards& deck,
                                  const std::string& numberText, const std::string& nameText,
                                  const TBuildSettings& settings, char decimalSeparator);

// Builds the series of a heat structure's surface beside the volumes of the component
// series it touches, from its boundary cards: the right boundary when the structure is
// the connection's first end, the left when it is the second. Returns the new series, or
// nothing when none of its volumes was found in the model.
TSeries* BuildHeatStructureSeries(TSchematicModel& model, const TDeckCards& deck,
                                  int32_t heatStructure, const TRelapCompJun& connection);

// The first volume of that component and number in model order, and its series (series
// `skip` not searched); nothing when no series has it.
std::pair<TSeries*, const TVol*> FindVolume(const TSchematicModel& model, int32_t component,
                                            int32_t volumeNumber, const TSeries* skip);

// An empty series of heat structure h's surface on the given side, as the builder makes it
// (temperatures at that mesh point in degrees Celsius, 0..700 in three bands, rectangles
// drawn 10 px aside).
std::unique_ptr<TSeries> NewHeatStructureSeries(int32_t h, bool right, int32_t meshPoint);
// The piece of a structure's face drawn beside a volume: that share of the volume's vector.
TVol FacePiece(int32_t h, const THeatStructureFace& face, const TVol& beside, double share);

}  // namespace telk
