#pragma once

#include <vector>

#include "schematic/segments.h"

namespace telk {

// Where to put boxes (the parts of a plant not joined to each other) so that together they
// fill a picture of the given width-to-height ratio as well as they can, a gap apart: the
// tallest first, each then as low as it goes and, at one height, as far left, within a
// width chosen among those that end a row after one box, two, … all of them (all in one
// row is one of the choices). Chosen is the width whose arrangement is drawn largest in the
// picture; between equals, the narrower. Gives each box's lower left corner, the first at
// x = 0 and the lowest at y = 0.
std::vector<TPoint> PackBoxes(const std::vector<TPoint>& sizes, double gap, double ratio);

}  // namespace telk
