#pragma once

#include <vector>

#include "profile/profile.h"
#include "xtv/xtvhead.h"

namespace telk {

// The points of a one-dimensional component of an XTV file, without a deck: its cells'
// centres, or its faces for a variable at the faces, each named by its channel ("-10A01",
// code 0). Distances are the face positions'; heights rise along each cell by its length times
// the mean of the gravity cosines at its two faces (1 upwards, -1 downwards), from 0 at the
// first face.
std::vector<TProfilePoint> ComponentProfilePoints(const TXtvComponent& component, bool atFaces);

}  // namespace telk
