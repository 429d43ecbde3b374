#pragma once

#include <vector>

#include "deck/componentmodel.h"
#include "schematic/model.h"

namespace telk {

// The lengths the whole plant is drawn with, so that it can be read in one picture. A
// deck's horizontal lengths span four orders of magnitude (a time-dependent volume built
// 2 km long beside a core of 10 cm volumes): drawn to scale, the longest take the width and
// the rest shrinks to a clump. So, with every elevation change kept (junction ends stay
// level, loops close in height):
// - a time-dependent volume is drawn at one small fixed size, level, whatever its volume;
// - a component's horizontal run longer than a threshold grows only with the logarithm of
//   its length, its volumes keeping their proportions;
// - a volume drawn shorter than a least length gets a longer horizontal part, where it has one.
// The sizes are fractions of the tallest component, the one length every picture keeps.
struct TDrawnLengths {
  double Threshold = 0.5;       // where horizontal runs start to grow slower
  double Least = 0.012;         // the least drawn length of a volume with a horizontal part
  double TimeDependent = 0.05;  // the size of a time-dependent volume
};

// Gives every series, built to scale, its drawn horizontal lengths (the volumes' DX; a
// time-dependent volume's DY too; Length stays the true length).
void ChooseDrawnLengths(const std::vector<TSeries*>& series, const TComponentModel& components,
                        const TDrawnLengths& sizes);

}  // namespace telk
