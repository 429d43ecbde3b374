#pragma once

#include <vector>

#include "profile/profile.h"
#include "reading/plant.h"

namespace telk {

// The points of a one-dimensional component of an XTV file, without a deck: its cells'
// centres, or its faces for a variable at the faces, each named by its channel ("-10A01",
// code 0). Distances are the face positions', heights those of FaceHeights.
std::vector<TProfilePoint> ComponentProfilePoints(const TPlantComponent& component, bool atFaces);

}  // namespace telk
