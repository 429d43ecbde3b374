#include "schematic/partsarrangement.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "schematic/boxpacking.h"

namespace telk {

void AddToBox(const TNode& node, TBox& box) {
  for (size_t k = 0; k < node.dx.size(); ++k) {
    box.Add(node.x + node.sense * node.dx[k], node.y + node.dy[k]);
  }
}

TBox PlantBox(const TPlantGraph& graph) {
  TBox box;
  for (const TNode& node : graph.nodes) AddToBox(node, box);
  return box;
}

void ArrangeParts(TPlantGraph& graph, double left, double ratio) {
  size_t trees = 0;
  for (const TNode& node : graph.nodes) trees = std::max(trees, static_cast<size_t>(node.tree) + 1);
  std::vector<TBox> boxes(trees);
  for (const TNode& node : graph.nodes) AddToBox(node, boxes[static_cast<size_t>(node.tree)]);
  double height = 0;
  for (const TBox& box : boxes) height = std::max(height, box.maxY - box.minY);
  // (A tenth of the tallest tree: a plant of a few centimetres is not set a metre apart.)
  const double gap = height > 0 ? height * 0.1 : 1.0;

  // Trees joined by connectors are one part of the plant: side by side, in their order,
  // their lowest points on one line, as the search measured their connectors. The parts are
  // then arranged to fill the picture.
  std::vector<size_t> part(trees);
  std::iota(part.begin(), part.end(), size_t{0});
  const auto root = [&](size_t t) {
    while (part[t] != t) t = part[t] = part[part[t]];
    return t;
  };
  for (const TEdge& edge : graph.edges) {
    const size_t a = root(static_cast<size_t>(graph.nodes[edge.a].tree));
    const size_t b = root(static_cast<size_t>(graph.nodes[edge.b].tree));
    part[std::max(a, b)] = std::min(a, b);
  }
  std::vector<double> shiftX(trees), shiftY(trees);
  std::vector<size_t> parts;          // the first tree of each part
  std::vector<TPoint> sizes;          // each part's width and height
  std::vector<size_t> partOf(trees);  // the index in `parts` of each tree's part
  for (size_t t = 0; t < trees; ++t) {
    const size_t r = root(t);
    if (r == t) {
      partOf[t] = parts.size();
      parts.push_back(t);
      sizes.push_back({-gap, 0});
    } else {
      partOf[t] = partOf[r];
    }
    TPoint& size = sizes[partOf[t]];
    shiftX[t] = size.x + gap - boxes[t].minX;
    shiftY[t] = -boxes[t].minY;
    size.x += gap + boxes[t].maxX - boxes[t].minX;
    size.y = std::max(size.y, boxes[t].maxY - boxes[t].minY);
  }
  const std::vector<TPoint> corners = PackBoxes(sizes, gap, ratio);
  for (size_t t = 0; t < trees; ++t) {
    shiftX[t] += left + corners[partOf[t]].x;
    shiftY[t] += corners[partOf[t]].y;
  }
  for (TNode& node : graph.nodes) {
    node.x += shiftX[static_cast<size_t>(node.tree)];
    node.y += shiftY[static_cast<size_t>(node.tree)];
  }
}

}  // namespace telk
