#include "schematic/plantsearch.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <tuple>

#include "schematic/crosscount.h"

namespace telk {
namespace {

// A search spends as much as on a plant of so many nodes at the least: every shared deck's
// search, quick or thorough, finishes well inside that.
constexpr int64_t kLeastNodes = 500;

}  // namespace

TPlantSearch::TPlantSearch(TPlantGraph& graph)
    : graph_(graph), nodes_(graph.nodes), edges_(graph.edges) {}

TPlantSearch::~TPlantSearch() = default;

void TPlantSearch::BuildForest() {
  children_.assign(nodes_.size(), {});
  parent_.assign(nodes_.size(), 0);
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
        parent_[other] = n;
        children_[n].push_back(other);
        queue.push_back(other);
      }
    }
  }
  // Each subtree as a span of a depth-first order, so that "below n" is two comparisons.
  tin_.assign(nodes_.size(), 0);
  tout_.assign(nodes_.size(), 0);
  eulerOrder_.assign(nodes_.size(), 0);
  treeStart_.assign(static_cast<size_t>(trees_), 0);
  size_t clock = 0;
  for (size_t root = 0; root < nodes_.size(); ++root) {
    if (nodes_[root].parentEdge >= 0) continue;
    std::vector<std::pair<size_t, size_t>> stack = {{root, 0}};
    treeStart_[static_cast<size_t>(nodes_[root].tree)] = clock;
    eulerOrder_[clock] = root;
    tin_[root] = clock++;
    while (!stack.empty()) {
      auto& [n, next] = stack.back();
      if (next < children_[n].size()) {
        const size_t child = children_[n][next++];
        eulerOrder_[clock] = child;
        tin_[child] = clock++;
        stack.emplace_back(child, 0);
      } else {
        tout_[n] = clock;
        stack.pop_back();
      }
    }
  }
  incident_.assign(nodes_.size(), {});
  for (size_t e = 0; e < edges_.size(); ++e) {
    const TEdge& edge = edges_[e];
    incident_[edge.a].push_back(e);
    if (edge.b != edge.a) incident_[edge.b].push_back(e);
  }
}

void TPlantSearch::Place(size_t n) {
  TNode& node = nodes_[n];
  if (node.parentEdge < 0) {
    node.x = node.y = 0;
    return;
  }
  const TEdge& edge = edges_[static_cast<size_t>(node.parentEdge)];
  const bool isA = edge.a == n;
  const TPoint there = nodes_[isA ? edge.b : edge.a].At(isA ? edge.endB : edge.endA);
  const TPoint here = node.Offset(isA ? edge.endA : edge.endB);
  node.x = there.x - here.x + node.shift;
  node.y = there.y - here.y;
}

void TPlantSearch::PlaceAll() {
  for (size_t n : order_) Place(n);
}

void TPlantSearch::Measure(size_t n) {
  const TNode& node = nodes_[n];
  TSegment* slot = segments_.data() + firstSegment_[n];
  for (size_t k = 0; k + 1 < node.dx.size(); ++k) {
    slot[k] = {node.x + node.sense * node.dx[k], node.y + node.dy[k],
               node.x + node.sense * node.dx[k + 1], node.y + node.dy[k + 1], static_cast<int>(n)};
  }
}

std::span<const TSegment> TPlantSearch::SegmentsOf(size_t n, bool where) const {
  const size_t count = firstSegment_[n + 1] - firstSegment_[n];
  if (where && isMoved_[n]) return {wasSegments_.data() + wasAt_[n], count};
  return {segments_.data() + firstSegment_[n], count};
}

std::vector<TSegment> TPlantSearch::Segments(int tree) const {
  std::vector<TSegment> segments;
  for (size_t n = 0; n < nodes_.size(); ++n) {
    const TNode& node = nodes_[n];
    if (tree >= 0 && node.tree != tree) continue;
    for (size_t k = 0; k + 1 < node.dx.size(); ++k) {
      segments.push_back({node.x + node.sense * node.dx[k], node.y + node.dy[k],
                          node.x + node.sense * node.dx[k + 1], node.y + node.dy[k + 1],
                          static_cast<int>(n)});
    }
  }
  return segments;
}

double TPlantSearch::ConnectorLength(const TEdge& edge) const {
  if (Touching(graph_, edge)) return 0;
  const TPoint a = nodes_[edge.a].At(edge.endA), b = nodes_[edge.b].At(edge.endB);
  return std::hypot(b.x - a.x, b.y - a.y);
}

std::vector<size_t> TPlantSearch::Subtree(size_t n) const {
  std::vector<size_t> nodes = {n};
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto& below = children_[nodes[i]];
    nodes.insert(nodes.end(), below.begin(), below.end());
  }
  return nodes;
}

bool TPlantSearch::CanChange(size_t n, TMove move) const {
  // The parts that move as one: all below n for a mirror or a shift; n alone and each of its
  // children's subtrees for a turn. What stays is part -1.
  const auto part = [&](size_t u) -> int64_t {
    if (!InSubtree(u, n)) return -1;
    if (move != TMove::Turn || u == n) return static_cast<int64_t>(n);
    const auto& below = children_[n];  // (in depth-first order)
    const auto child = std::upper_bound(below.begin(), below.end(), tin_[u],
                                        [&](size_t at, size_t c) { return at < tin_[c]; });
    return static_cast<int64_t>(*(child - 1));
  };
  const auto joins = [&](size_t u, size_t v) {
    return part(u) != part(v) || (move == TMove::Turn && u == n && v == n);
  };
  // Every pair that joins two parts has an end in the parts that move; for a mirror or a
  // shift, also one in what stays: looked for from the smaller side.
  const auto t = static_cast<size_t>(nodes_[n].tree);
  const size_t root = eulerOrder_[treeStart_[t]];
  const size_t below = tout_[n] - tin_[n];
  const bool fromBelow = move == TMove::Turn || below <= tout_[root] - tin_[root] - below;
  const auto joinsAny = [&](size_t u) {
    for (const auto& [o, crossings] : crossings_.Of(u)) {
      if (joins(u, o)) return true;
    }
    for (const size_t e : incident_[u]) {
      const TEdge& edge = edges_[e];
      if (!Touching(graph_, edge) && joins(edge.a, edge.b)) return true;
    }
    return false;
  };
  if (fromBelow) {
    for (size_t i = tin_[n]; i < tout_[n]; ++i) {
      if (joinsAny(eulerOrder_[i])) return true;
    }
    return false;
  }
  for (size_t i = tin_[root]; i < tin_[n]; ++i) {
    if (joinsAny(eulerOrder_[i])) return true;
  }
  for (size_t i = tout_[n]; i < tout_[root]; ++i) {
    if (joinsAny(eulerOrder_[i])) return true;
  }
  return false;
}

void TPlantSearch::CountAllCrossings() {
  for (size_t n = 0; n < nodes_.size(); ++n) {
    grid_->Add(nodes_[n].tree, static_cast<uint32_t>(n), SegmentsOf(n));
  }
  for (size_t n = 0; n < nodes_.size(); ++n) {
    const auto tree = static_cast<size_t>(nodes_[n].tree);
    ++query_;
    grid_->ForEachNear(nodes_[n].tree, SegmentsOf(n), [&](uint32_t o) {
      if (o <= n || seen_[o] == query_) return;
      seen_[o] = query_;
      const int32_t count = CrossingsBetween(SegmentsOf(n), SegmentsOf(o));
      if (count == 0) return;
      crossings_.Add(n, o, count);
      crossingCount_[tree] += count;
    });
  }
}

bool TPlantSearch::AttemptTurn(size_t n) {
  TNode& node = nodes_[n];
  const auto change = [&node] { node.sense = -node.sense; };
  const auto& undo = change;
  const int tree = nodes_[n].tree;
  const auto t = static_cast<size_t>(tree);
  const std::vector<size_t> moved = Subtree(n);
  for (const size_t m : moved) isMoved_[m] = true;
  // A turn moves n and, each as one piece, its children's subtrees: what crosses or joins
  // within a piece stays as it was.
  for (const size_t m : moved) part_[m] = m == n || parent_[m] == n ? m : part_[parent_[m]];
  // Whether the pair (m, o), m moved, may change, each such pair once.
  const auto changes = [&](size_t m, size_t o) {
    return !isMoved_[o] || (part_[o] != part_[m] && (m == n || (o != n && o > m)));
  };
  const auto lengthNow = [&] {
    double length = 0;
    for (const size_t m : moved) {
      for (const size_t e : incident_[m]) {
        const TEdge& edge = edges_[e];
        const size_t o = edge.a == m ? edge.b : edge.a;
        if (changes(m, o) || (m == n && o == n)) length += ConnectorLength(edge);
      }
    }
    return length;
  };

  int32_t before = 0;
  for (const size_t m : moved) {
    for (const auto& [o, count] : crossings_.Of(m)) before += changes(m, o) ? count : 0;
  }
  const double lengthBefore = lengthNow();
  // Where the moved nodes were, to go back to, and to find them in the grid by.
  was_.clear();
  for (const size_t m : moved) {
    was_.push_back({nodes_[m].x, nodes_[m].y});
    wasAt_[m] = wasSegments_.size();
    const auto own = SegmentsOf(m);
    wasSegments_.insert(wasSegments_.end(), own.begin(), own.end());
  }
  change();
  for (const size_t m : moved) {
    Place(m);
    Measure(m);
  }
  work_ += static_cast<int64_t>(moved.size());

  // The crossings the move changes, counted where the nodes are now. The grid still holds
  // the moved nodes where they were: against what stays, each moved node is looked up as it
  // is now; a turn's pieces against each other, one piece moved back by how far the other
  // moved (the grid's copy of the other is then where it should be).
  int32_t after = 0;
  std::vector<std::tuple<size_t, size_t, int32_t>> found;
  std::vector<TSegment> shifted;
  const auto count = [&](size_t m, std::span<const TSegment> as, auto&& wanted) {
    ++query_;
    grid_->ForEachNear(tree, as, [&](uint32_t o) {
      if (o == m || seen_[o] == query_ || !wanted(o)) return;
      seen_[o] = query_;
      ++work_;
      const int32_t crossings = CrossingsBetween(as, SegmentsOf(o, true));
      if (crossings == 0) return;
      after += crossings;
      found.emplace_back(m, o, crossings);
    });
  };
  for (size_t i = 0; i < moved.size() && after <= before; ++i) {
    const size_t m = moved[i];
    count(m, SegmentsOf(m), [&](size_t o) { return !isMoved_[o]; });
    // (Each pair of pieces once: n against every other piece, two children's from the lower.)
    for (const size_t piece : children_[n]) {
      if (part_[m] == piece) continue;
      // The piece's own move: where its first node is against where it was.
      const size_t at =
          static_cast<size_t>(std::find(moved.begin(), moved.end(), piece) - moved.begin());
      const double dx = nodes_[piece].x - was_[at].x, dy = nodes_[piece].y - was_[at].y;
      shifted.assign(SegmentsOf(m).begin(), SegmentsOf(m).end());
      for (TSegment& s : shifted) {
        s.x1 -= dx, s.x2 -= dx, s.y1 -= dy, s.y2 -= dy;
      }
      count(m, shifted,
            [&](size_t o) { return isMoved_[o] && part_[o] == piece && (m == n || o > m); });
    }
  }
  bool better = false;
  double length = length_[t];
  if (after <= before) {
    length = length_[t] - lengthBefore + lengthNow();
    better = after < before || length < length_[t] - 1e-9;
  }
  if (better) {
    for (const size_t m : moved) {
      crossings_.Forget(m, [&](size_t o) { return changes(m, o) || changes(o, m); });
    }
    for (const auto& [m, o, crossings] : found) crossings_.Add(m, o, crossings);
    crossingCount_[t] += after - before;
    length_[t] = length;
    for (size_t i = 0; i < moved.size(); ++i) {
      const size_t m = moved[i];
      grid_->Remove(tree, static_cast<uint32_t>(m), SegmentsOf(m, true));
      grid_->Add(tree, static_cast<uint32_t>(m), SegmentsOf(m));
    }
  } else {
    undo();
    for (size_t i = 0; i < moved.size(); ++i) {
      const size_t m = moved[i];
      nodes_[m].x = was_[i].x;
      nodes_[m].y = was_[i].y;
      const auto old = SegmentsOf(m, true);
      std::copy(old.begin(), old.end(),
                segments_.begin() + static_cast<ptrdiff_t>(firstSegment_[m]));
    }
  }
  for (const size_t m : moved) isMoved_[m] = false;
  wasSegments_.clear();
  return better;
}

// A mirror or a shift moves n and all below it as one: only what crosses or joins between
// that and the rest of its tree changes, and it changes as it would if the rest moved the
// other way. So the move is judged from whichever side has fewer nodes, that side's
// segments carried by the move (or back), against the other side in the grid where it is.
bool TPlantSearch::AttemptRigid(size_t n, TMove move, const std::function<void()>& change,
                                const std::function<void()>& undo) {
  const int tree = nodes_[n].tree;
  const auto t = static_cast<size_t>(tree);
  const size_t root = eulerOrder_[treeStart_[t]];
  const size_t below = tout_[n] - tin_[n];
  const bool fromBelow = below <= tout_[root] - tin_[root] - below;
  const auto inS = [&](size_t u) { return InSubtree(u, n); };
  const auto forSide = [&](auto&& f) {
    if (fromBelow) {
      for (size_t i = tin_[n]; i < tout_[n]; ++i) f(eulerOrder_[i]);
    } else {
      for (size_t i = tin_[root]; i < tin_[n]; ++i) f(eulerOrder_[i]);
      for (size_t i = tout_[n]; i < tout_[root]; ++i) f(eulerOrder_[i]);
    }
  };
  // The connectors between the sides as they are: where their ends are now.
  struct TAcross {
    const TEdge* edge;
    TPoint a, b;
  };
  std::vector<TAcross> across;
  forSide([&](size_t u) {
    for (const size_t e : incident_[u]) {
      const TEdge& edge = edges_[e];
      if (inS(edge.a) == inS(edge.b)) continue;
      across.push_back({&edge, nodes_[edge.a].At(edge.endA), nodes_[edge.b].At(edge.endB)});
    }
  });
  const auto acrossLength = [&](auto&& where) {
    double length = 0;
    for (const TAcross& c : across) {
      if (Touching(graph_, *c.edge)) continue;
      const TPoint a = where(c.edge->a, c.a), b = where(c.edge->b, c.b);
      length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
  };

  int32_t before = 0;
  forSide([&](size_t u) {
    for (const auto& [o, count] : crossings_.Of(u)) before += inS(o) != inS(u) ? count : 0;
  });
  const auto asIs = [](size_t, TPoint p) { return p; };
  const double lengthBefore = acrossLength(asIs);
  // Where the move takes a point below n: mirrored about the junction's vertical, or aside.
  const TNode& node = nodes_[n];
  const double shiftWas = node.shift;
  double axis = 0;
  if (move == TMove::Mirror) {
    const TEdge& edge = edges_[static_cast<size_t>(node.parentEdge)];
    axis = edge.a == n ? nodes_[edge.b].At(edge.endB).x : nodes_[edge.a].At(edge.endA).x;
  }
  change();
  const double aside = node.shift - shiftWas;
  const auto carried = [&](double x, bool forth) {
    if (move == TMove::Mirror) return 2 * axis - x;
    return forth ? x + aside : x - aside;
  };
  work_ += static_cast<int64_t>(fromBelow ? below : tout_[root] - tin_[root] - below);

  int32_t after = 0;
  std::vector<std::tuple<size_t, size_t, int32_t>> found;
  std::vector<TSegment> moved;
  forSide([&](size_t u) {
    if (after > before) return;  // worse already
    const auto own = SegmentsOf(u);
    moved.assign(own.begin(), own.end());
    for (TSegment& segment : moved) {
      segment.x1 = carried(segment.x1, fromBelow);
      segment.x2 = carried(segment.x2, fromBelow);
    }
    ++query_;
    grid_->ForEachNear(tree, moved, [&](uint32_t o) {
      if (seen_[o] == query_ || inS(o) == inS(u)) return;
      seen_[o] = query_;
      ++work_;
      const int32_t crossings = CrossingsBetween(moved, SegmentsOf(o));
      if (crossings == 0) return;
      after += crossings;
      found.emplace_back(u, o, crossings);
    });
  });
  bool better = false;
  double length = length_[t];
  if (after <= before) {
    const auto movedBelow = [&](size_t u, TPoint p) {
      return inS(u) ? TPoint{carried(p.x, true), p.y} : p;
    };
    length = length_[t] - lengthBefore + acrossLength(movedBelow);
    better = after < before || length < length_[t] - 1e-9;
  }
  if (!better) {
    undo();
    return false;
  }
  forSide([&](size_t u) { crossings_.Forget(u, [&](size_t o) { return inS(o) != inS(u); }); });
  for (const auto& [u, o, crossings] : found) crossings_.Add(u, o, crossings);
  crossingCount_[t] += after - before;
  length_[t] = length;
  for (const size_t m : Subtree(n)) {
    grid_->Remove(tree, static_cast<uint32_t>(m), SegmentsOf(m));
    Place(m);
    Measure(m);
    grid_->Add(tree, static_cast<uint32_t>(m), SegmentsOf(m));
  }
  return true;
}

bool TPlantSearch::Turn(size_t n) {
  if (!nodes_[n].Horizontal()) return false;
  return CanChange(n, TMove::Turn) && AttemptTurn(n);
}

bool TPlantSearch::Mirror(size_t n) {
  if (nodes_[n].parentEdge < 0 || children_[n].empty() || !CanChange(n, TMove::Mirror)) {
    return false;
  }
  const auto mirror = [this, n] {
    for (const size_t m : Subtree(n)) {
      nodes_[m].sense = -nodes_[m].sense;
      nodes_[m].shift = -nodes_[m].shift;
    }
  };
  return AttemptRigid(n, TMove::Mirror, mirror, mirror);
}

bool TPlantSearch::ShiftAside(size_t n) {
  TNode& node = nodes_[n];
  if (node.parentEdge < 0 || crossingCount_[static_cast<size_t>(node.tree)] == 0) {
    return false;  // no crossing left to remove
  }
  bool worthTrying = CanChange(n, TMove::Shift);
  // Aside by a little, or past its own width (long horizontal volumes on one line).
  // Each distance is tried on either side; a later distance may still do better.
  const double width = node.dx.back() + unit_;
  bool better = false;
  for (const double shift : {unit_, 2 * unit_, 4 * unit_, width, 2 * width, 3 * width}) {
    for (const double sign : {1.0, -1.0}) {
      if (!worthTrying || work_ > budget_) return better;
      const double was = node.shift;
      if (AttemptRigid(
              n, TMove::Shift, [&] { node.shift = sign * shift; }, [&] { node.shift = was; })) {
        better = true;
        worthTrying = CanChange(n, TMove::Shift);
        break;
      }
    }
  }
  return better;
}

bool TPlantSearch::Improve(int64_t workPerNode) {
  const size_t count = nodes_.size();
  isMoved_.assign(count, false);
  seen_.assign(count, 0);
  part_.assign(count, 0);
  wasAt_.assign(count, 0);
  firstSegment_.assign(count + 1, 0);
  for (size_t n = 0; n < count; ++n) {
    firstSegment_[n + 1] = firstSegment_[n] + nodes_[n].dx.size() - 1;
  }
  segments_.assign(firstSegment_[count], TSegment{});
  PlaceAll();
  for (size_t n = 0; n < count; ++n) Measure(n);
  grid_ = std::make_unique<TSegmentGrid>(segments_);
  const auto trees = static_cast<size_t>(trees_);
  crossings_.Reset(count);
  crossingCount_.assign(trees, 0);
  length_.assign(trees, 0);
  CountAllCrossings();
  for (const TEdge& edge : edges_) {
    length_[static_cast<size_t>(nodes_[edge.a].tree)] += ConnectorLength(edge);
  }
  double height = 0;
  for (const TNode& node : nodes_) height = std::max(height, node.dy.back() - node.dy.front());
  unit_ = std::max(0.1, height * 0.1);
  budget_ = workPerNode * std::max(kLeastNodes, static_cast<int64_t>(count));
  for (int pass = 0; pass < 6; ++pass) {
    bool better = false;
    // The leaves first (their changes move little and cost little), then from the roots,
    // and so on by turns.
    for (size_t i = 0; i < order_.size(); ++i) {
      const size_t n = pass % 2 == 0 ? order_[order_.size() - 1 - i] : order_[i];
      if (work_ > budget_) break;  // keep what is found so far
      better |= Turn(n);
      better |= Mirror(n);
      better |= ShiftAside(n);
    }
    if (!better) break;
  }
  PlaceAll();
  return work_ <= budget_;
}

TPlantSearch::TPictureCount TPlantSearch::Counted() const {
  TPictureCount count;
  for (const int32_t c : crossingCount_) count.crossings += c;
  for (const double l : length_) count.connectorLength += l;
  return count;
}

TPlantSearch::TPictureCount TPlantSearch::Recounted() const {
  TPictureCount count;
  for (int t = 0; t < trees_; ++t) {
    count.crossings += CountSegmentCrossings(Segments(t), static_cast<int>(nodes_.size()));
  }
  for (const TEdge& edge : edges_) count.connectorLength += ConnectorLength(edge);
  return count;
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
  // (A tenth of the tallest tree: a plant of a few centimetres is not set a metre apart.)
  const double gap = height > 0 ? height * 0.1 : 1.0;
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
