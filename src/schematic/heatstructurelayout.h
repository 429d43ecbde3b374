#pragma once

#include <cstdint>

#include "deck/componentmodel.h"
#include "deck/deckcards.h"
#include "schematic/model.h"

namespace telk {

// Adds the surfaces of every heat structure of the deck beside the component series of the
// model that its structures face, each side once, and returns how many series it added.
// Every structure is drawn beside its own volume, the volume's whole length: where several
// structures face one volume, the band beside it is split across its width into as many
// parallel stripes (a series each, shifted aside), so that no structure is drawn shorter
// than its volume and each one's colour shows. A series whose first volume is its
// component's first follows that component; one that starts further along is placed
// beside its volume.
int32_t AddHeatStructureSurfaces(TSchematicModel& model, const TComponentModel& components,
                                 const TDeckCards& deck);

}  // namespace telk
