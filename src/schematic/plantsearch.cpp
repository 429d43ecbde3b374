#include "schematic/plantsearch.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "schematic/crosscount.h"

namespace telk {

void TPlantSearch::BuildForest() {
  children_.assign(nodes_.size(), {});
  for (size_t root = 0; root < nodes_.size(); ++root) {
    if (nodes_[root].tree >= 0) continue;
    const int tree = trees_++;
    nodes_[root].tree = tree;
    std::deque<size_t> queue = {root};
    while (!queue.empty()) {
      const size_t n = queue.front();
      queue.pop_front();
      order_.push_back(n);
      for (size_t e : nodes_[n].edges) {
        TEdge& edge = edges_[e];
        const size_t other = edge.a == n ? edge.b : edge.a;
        if (nodes_[other].tree >= 0) continue;
        const TEnd& here = edge.a == n ? edge.endA : edge.endB;
        const TEnd& there = edge.a == n ? edge.endB : edge.endA;
        const bool turns = here.at != TSeriesPoint::TAt::Middle &&
                           there.at != TSeriesPoint::TAt::Middle && here.outlet == there.outlet;
        nodes_[other].sense = turns ? -nodes_[n].sense : nodes_[n].sense;
        nodes_[other].tree = tree;
        nodes_[other].parentEdge = static_cast<int>(e);
        edge.tree = true;
        edge.child = other;
        children_[n].push_back(other);
        queue.push_back(other);
      }
    }
  }
}

void TPlantSearch::Place() {
  for (size_t n : order_) {
    TNode& node = nodes_[n];
    if (node.parentEdge < 0) {
      node.x = node.y = 0;
      continue;
    }
    const TEdge& edge = edges_[static_cast<size_t>(node.parentEdge)];
    const bool isA = edge.a == n;
    const TPoint there = nodes_[isA ? edge.b : edge.a].At(isA ? edge.endB : edge.endA);
    const TPoint here = node.Offset(isA ? edge.endA : edge.endB);
    node.x = there.x - here.x + node.shift;
    node.y = there.y - here.y;
  }
}

void TPlantSearch::AppendSegments(size_t n, std::vector<TSegment>& segments) const {
  const TNode& node = nodes_[n];
  for (size_t k = 0; k + 1 < node.dx.size(); ++k) {
    segments.push_back({node.x + node.sense * node.dx[k], node.y + node.dy[k],
                        node.x + node.sense * node.dx[k + 1], node.y + node.dy[k + 1],
                        static_cast<int>(n)});
  }
}

std::vector<TSegment> TPlantSearch::Segments(int tree) const {
  std::vector<TSegment> segments;
  for (size_t n = 0; n < nodes_.size(); ++n) {
    if (tree < 0 || nodes_[n].tree == tree) AppendSegments(n, segments);
  }
  return segments;
}

double TPlantSearch::ConnectorLength(int tree) const {
  double length = 0;
  for (const TEdge& edge : edges_) {
    if (nodes_[edge.a].tree != tree || Touching(graph_, edge)) continue;
    const TPoint a = nodes_[edge.a].At(edge.endA), b = nodes_[edge.b].At(edge.endB);
    length += std::hypot(b.x - a.x, b.y - a.y);
  }
  return length;
}

void TPlantSearch::Measure() {
  segments_.clear();
  firstSegment_.assign(nodes_.size() + 1, 0);
  boxes_.assign(nodes_.size(), TBox());
  for (size_t n = 0; n < nodes_.size(); ++n) {
    firstSegment_[n] = segments_.size();
    AppendSegments(n, segments_);  // (a volume of no length crosses nothing)
    for (size_t i = firstSegment_[n]; i < segments_.size(); ++i) {
      boxes_[n].Add(segments_[i].x1, segments_[i].y1);
      boxes_[n].Add(segments_[i].x2, segments_[i].y2);
    }
  }
  firstSegment_[nodes_.size()] = segments_.size();
}

// The crossings of the tree in which some of the `moved` nodes take part (as Measure saw
// them): a change that moves only those nodes changes only these.
int32_t TPlantSearch::CrossingsOf(const std::vector<size_t>& moved, int tree) const {
  int32_t crossings = 0;
  for (const size_t m : moved) {
    for (const size_t o : treeNodes_[static_cast<size_t>(tree)]) {
      ++work_;
      if (o == m || (isMoved_[o] && o < m) || !boxes_[m].Meets(boxes_[o])) continue;
      for (size_t i = firstSegment_[m]; i < firstSegment_[m + 1]; ++i) {
        for (size_t j = firstSegment_[o]; j < firstSegment_[o + 1]; ++j) {
          crossings += Crosses(segments_[i], segments_[j]) ? 1 : 0;
        }
      }
    }
  }
  return crossings;
}

std::vector<size_t> TPlantSearch::Subtree(size_t n) const {
  std::vector<size_t> nodes = {n};
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto& below = children_[nodes[i]];
    nodes.insert(nodes.end(), below.begin(), below.end());
  }
  return nodes;
}

bool TPlantSearch::Attempt(size_t n, const std::function<void()>& change,
                           const std::function<void()>& undo) {
  const int tree = nodes_[n].tree;
  int32_t& crossings = crossings_[static_cast<size_t>(tree)];
  double& length = length_[static_cast<size_t>(tree)];
  const std::vector<size_t> moved = Subtree(n);
  for (const size_t m : moved) isMoved_[m] = true;
  Place();
  Measure();
  const int32_t before = CrossingsOf(moved, tree);
  change();
  Place();
  Measure();
  const int32_t now = crossings - before + CrossingsOf(moved, tree);
  const double newLength = ConnectorLength(tree);
  for (const size_t m : moved) isMoved_[m] = false;
  if (now < crossings || (now == crossings && newLength < length - 1e-9)) {
    crossings = now;
    length = newLength;
    return true;
  }
  undo();
  return false;
}

bool TPlantSearch::Turn(size_t n) {
  if (!nodes_[n].Horizontal()) return false;
  TNode& node = nodes_[n];
  const auto flip = [&node] { node.sense = -node.sense; };
  return Attempt(n, flip, flip);
}

bool TPlantSearch::Mirror(size_t n) {
  if (nodes_[n].parentEdge < 0 || children_[n].empty()) return false;
  const auto mirror = [this, n] {
    for (const size_t m : Subtree(n)) {
      nodes_[m].sense = -nodes_[m].sense;
      nodes_[m].shift = -nodes_[m].shift;
    }
  };
  return Attempt(n, mirror, mirror);
}

bool TPlantSearch::ShiftAside(size_t n) {
  TNode& node = nodes_[n];
  if (node.parentEdge < 0 || crossings_[static_cast<size_t>(node.tree)] == 0) {
    return false;  // no crossing left to remove
  }
  // Aside by a little, or past its own width (long horizontal volumes on one line).
  // Each distance is tried on either side; a later distance may still do better.
  const double width = node.dx.back() + unit_;
  bool better = false;
  for (const double shift : {unit_, 2 * unit_, 4 * unit_, width, 2 * width, 3 * width}) {
    for (const double sign : {1.0, -1.0}) {
      const double was = node.shift;
      if (Attempt(
              n, [&] { node.shift = sign * shift; }, [&] { node.shift = was; })) {
        better = true;
        break;
      }
    }
  }
  return better;
}

void TPlantSearch::Improve() {
  treeNodes_.assign(static_cast<size_t>(trees_), {});
  for (size_t n = 0; n < nodes_.size(); ++n) {
    treeNodes_[static_cast<size_t>(nodes_[n].tree)].push_back(n);
  }
  isMoved_.assign(nodes_.size(), false);
  Place();
  crossings_.assign(static_cast<size_t>(trees_), 0);
  length_.assign(static_cast<size_t>(trees_), 0);
  for (int t = 0; t < trees_; ++t) {
    crossings_[static_cast<size_t>(t)] =
        CountSegmentCrossings(Segments(t), static_cast<int>(nodes_.size()));
    length_[static_cast<size_t>(t)] = ConnectorLength(t);
  }
  double height = 0;
  for (const TNode& node : nodes_) height = std::max(height, node.dy.back() - node.dy.front());
  unit_ = std::max(0.1, height * 0.1);
  for (int pass = 0; pass < 6; ++pass) {
    bool better = false;
    // The leaves first (their changes move little and cost little), then from the roots,
    // and so on by turns.
    for (size_t i = 0; i < order_.size(); ++i) {
      const size_t n = pass % 2 == 0 ? order_[order_.size() - 1 - i] : order_[i];
      if (work_ > kWorkBudget) break;  // a very large plant: keep what is found so far
      better |= Turn(n);
      better |= Mirror(n);
      better |= ShiftAside(n);
    }
    if (!better) break;
  }
  Place();
}

void TPlantSearch::Arrange(double left) {
  std::vector<TBox> boxes(static_cast<size_t>(trees_));
  for (const TSegment& s : Segments()) {
    TBox& box = boxes[static_cast<size_t>(nodes_[static_cast<size_t>(s.owner)].tree)];
    box.Add(s.x1, s.y1);
    box.Add(s.x2, s.y2);
  }
  for (const TNode& node : nodes_) boxes[static_cast<size_t>(node.tree)].Add(node.x, node.y);
  double height = 0;
  for (const TBox& box : boxes) height = std::max(height, box.maxY - box.minY);
  const double gap = std::max(1.0, height * 0.1);
  std::vector<double> shiftX(boxes.size()), shiftY(boxes.size());
  double x = left;
  for (size_t t = 0; t < boxes.size(); ++t) {
    shiftX[t] = x - boxes[t].minX;
    shiftY[t] = -boxes[t].minY;
    x += boxes[t].maxX - boxes[t].minX + gap;
  }
  for (TNode& node : nodes_) {
    node.x += shiftX[static_cast<size_t>(node.tree)];
    node.y += shiftY[static_cast<size_t>(node.tree)];
  }
}

}  // namespace telk
