#pragma once

#include <vector>

#include "profile/profile.h"
#include "xtv/xtvhead.h"

namespace telk {

// The points of a one-dimensional component of an XTV file, without a deck: its cells'
// centres, or its faces for a variable at the faces, each named by its channel ("-10A01",
// code 0). Distances are the face positions', heights those of XtvFaceHeights.
std::vector<TProfilePoint> ComponentProfilePoints(const TXtvComponent& component, bool atFaces);

}  // namespace telk
