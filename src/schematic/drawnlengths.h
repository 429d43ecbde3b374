#pragma once

#include <vector>

#include "deck/componentmodel.h"
#include "schematic/model.h"
#include "schematic/plantgraph.h"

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
// - a component drawn shorter than its least length gets longer horizontal parts or, all
//   vertical, a taller span between the levels of its ends.
// The sizes are fractions of the tallest component, the one length every picture keeps; the
// least ones are also so many pixels of the plant's picture, once its scale is known.
struct TDrawnLengths {
  double Threshold = 0.5;       // where horizontal runs start to grow slower
  double Least = 0.012;         // the least drawn length of a volume with a horizontal part
  double TimeDependent = 0.05;  // the size of a time-dependent volume
  double RiseThreshold = 0.5;   // where a rise between two levels starts to grow slower
  double LeastRise = 0.012;     // the least drawn rise between two levels
  double LeastComponent = 0.024;
  double Pixel = 0;        // model units of a pixel of the plant's picture; 0: not known yet
  double LeastPixels = 7;  // a volume's least length in the picture
  double LeastComponentPixels = 13;  // a component's
};

// Gives every series, built to scale, its drawn horizontal lengths (the volumes' DX; a
// time-dependent volume's DY too; Length stays the true length).
void ChooseDrawnLengths(const std::vector<TSeries*>& series, const TComponentModel& components,
                        const TDrawnLengths& sizes);

// Draws the plant's heights as a monotone map of its true ones. The levels of the plant (the
// heights of every volume's ends as the graph places them, time-dependent volumes aside) keep
// their order, and equal levels stay equal, so that junctions stay level and loops close;
// but the rise between two neighbouring levels is drawn at least LeastRise, and beyond
// RiseThreshold grows only with its logarithm (fractions of the tallest component). A short
// plenum between two long legs then shows. Each volume's DY becomes its drawn rise, its
// true one kept in TrueRise.
void ChooseDrawnHeights(const TPlantGraph& graph, const TComponentModel& components,
                        const TDrawnLengths& sizes);

}  // namespace telk
