/*
 * Turns the deck's junctions into a graph of components. Each node holds prefix sums of its
 * volumes' lengths; EndOn resolves a junction end to a volume end, which Offset and At turn into
 * points, and ConnectNodes links nodes by component number. Measure must run before Offset or At
 * can index dx and dy.
 */
#include "schematic/plantgraph.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace telk {

TEnd EndOn(const TComponentEnd& end, int32_t count) {
  TEnd e;
  // The named volume is clamped into 1..count and made zero-based: volume 0 or 9 on a 4-volume
  // component gives 0 or 3.
  const int32_t named = std::clamp(end.Volume, 1, std::max(1, count)) - 1;
  if (end.Face >= 3) {  // a cross-flow face: the middle of the volume
    e.volume = named;
    e.at = TSeriesPoint::TAt::Middle;
    return e;
  }
  e.outlet = IsOutletEnd(end);
  if (end.Face == 0) {
    // Face 0 ignores the volume: an outlet is the last volume's end, an inlet the first volume's
    // start.
    e.volume = e.outlet ? count - 1 : 0;
  } else {
    e.volume = named;
  }
  e.at = e.outlet ? TSeriesPoint::TAt::End : TSeriesPoint::TAt::Start;
  return e;
}

void TNode::Measure() {
  // The sums start at 0, so each holds one entry more than there are volumes. |DX| is summed
  // because sense sets the direction.
  dx = {0};
  dy = {0};
  for (const TVol& volume : series->Volumes) {
    dx.push_back(dx.back() + std::abs(volume.DX));
    dy.push_back(dy.back() + volume.DY);
  }
}

TPoint TNode::Offset(const TEnd& end) const {
  const auto k = static_cast<size_t>(end.volume);
  double px = end.at == TSeriesPoint::TAt::Start ? dx[k] : dx[k + 1];
  double py = end.at == TSeriesPoint::TAt::Start ? dy[k] : dy[k + 1];
  if (end.at == TSeriesPoint::TAt::Middle) {
    px = (dx[k] + dx[k + 1]) / 2;
    py = (dy[k] + dy[k + 1]) / 2;
  }
  return {sense * px, py};
}

TPoint TNode::At(const TEnd& end) const {
  const TPoint offset = Offset(end);
  return {x + offset.x, y + offset.y};
}

void ConnectNodes(TPlantGraph& graph, const std::vector<TRelapCompJun>& junctions) {
  std::map<int32_t, size_t> nodeOf;
  for (size_t n = 0; n < graph.nodes.size(); ++n) {
    // emplace keeps the first node when a component number repeats.
    nodeOf.emplace(graph.nodes[n].series->ComponentNumber, n);
  }
  for (const TRelapCompJun& junction : junctions) {
    if (junction.Type == "HeatStruct") continue;
    const auto a = nodeOf.find(junction.First.Component);
    const auto b = nodeOf.find(junction.Second.Component);
    if (a == nodeOf.end() || b == nodeOf.end()) continue;
    TEdge edge;
    edge.junction = junction.Number;
    edge.a = a->second;
    edge.b = b->second;
    const auto count = [&](size_t n) {
      return static_cast<int32_t>(graph.nodes[n].series->Volumes.size());
    };
    edge.endA = EndOn(junction.First, count(edge.a));
    edge.endB = EndOn(junction.Second, count(edge.b));
    // A junction from a component back to itself is kept as an edge but is listed on no node.
    if (edge.a != edge.b) {
      graph.nodes[edge.a].edges.push_back(graph.edges.size());
      graph.nodes[edge.b].edges.push_back(graph.edges.size());
    }
    graph.edges.push_back(edge);
  }
}

}  // namespace telk
