#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "deck/componentmodel.h"
#include "schematic/model.h"
#include "schematic/segments.h"

namespace telk {

// Where a junction meets a component: a volume's start, end or middle.
struct TEnd {
  int32_t volume = 0;
  TSeriesPoint::TAt at = TSeriesPoint::TAt::Start;
  bool outlet = false;
};

// The end a junction's code names on a component of `count` volumes. The older codes
// CCCXX0000 name only the component's inlet (XX = 00) or outlet (any other XX, the last
// volume's outlet); the newer CCCVV000F name volume VV's face F.
TEnd EndOn(const TComponentEnd& end, int32_t count);

// A component of the plant: its series and where the layout puts it.
struct TNode {
  TSeries* series = nullptr;
  std::vector<double> dx, dy;  // prefix sums of |DX| and DY over the volumes
  std::vector<size_t> edges;
  int sense = 1;  // +1 to the right, -1 to the left
  int tree = -1;
  int parentEdge = -1;  // the forest's edge that places it; -1 for a root
  double shift = 0;     // sideways from where that edge puts it: then a connector
  double x = 0, y = 0;  // start

  // Takes the series' volumes as they are now.
  void Measure();
  bool Horizontal() const { return dx.back() > 0; }
  // The end's point relative to the start, for the sense.
  TPoint Offset(const TEnd& end) const;
  // The end's point where the node is.
  TPoint At(const TEnd& end) const;
};

// A junction between two components.
struct TEdge {
  int32_t junction = 0;
  size_t a = 0, b = 0;
  TEnd endA, endB;
  bool tree = false;  // an edge of the forest
  size_t child = 0;   // the node a forest edge places
};

// The plant as a graph: a node per component, an edge per junction between two of them.
struct TPlantGraph {
  std::vector<TNode> nodes;
  std::vector<TEdge> edges;
};

// Whether the edge's two ends touch: a forest edge whose node was not moved aside.
inline bool Touching(const TPlantGraph& graph, const TEdge& edge) {
  return edge.tree && graph.nodes[edge.child].shift == 0;
}

// The edges of the deck's junctions between the nodes' components (heat-structure
// connections aside); the nodes learn their edges.
void ConnectNodes(TPlantGraph& graph, const std::vector<TRelapCompJun>& junctions);

}  // namespace telk
