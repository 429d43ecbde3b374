#pragma once

#include "reading/plant.h"
#include "schematic/model.h"
#include "schematic/plantlayout.h"

namespace telk {

// The hydrodynamic components and junctions of a result file's plant (an XTV file's head) as
// a component model: each
// one-dimensional component that is not a heat structure, by its number, title and type (a
// break or fill drawn as a time-dependent volume is), and a junction wherever two components
// name the same junction number (the face 'I' an outlet, 'i' an inlet, 'C' a cell's middle).
TComponentModel XtvComponentModel(const TPlant& plant);

// Lays the plant of an XTV file out as "Вся схема" does a deck's: a series per component of
// XtvComponentModel, each cell a volume as long as its faces are apart and rising by its
// length times the mean gravity cosine of its faces, placed by the same layout. Series
// already in the model stay; the plant goes to the right of them.
TPlantLayout BuildXtvPlant(TSchematicModel& model, const TPlant& plant, bool toScale);

}  // namespace telk
