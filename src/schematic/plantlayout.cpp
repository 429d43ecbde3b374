#include "schematic/plantlayout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>

#include "shell/error.h"

namespace telk {
namespace {

// Ends closer than this (model units, metres in a deck) are at the same height.
constexpr double kSameHeight = 1e-3;

struct TSegment {
  double x1, y1, x2, y2;
  int owner;
};

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

bool SamePoint(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) < 1e-9 && std::abs(ay - by) < 1e-9;
}

// Whether two segments cross or overlap; segments that only touch at ends of both do not.
bool Crosses(const TSegment& a, const TSegment& b) {
  const double rx = a.x2 - a.x1, ry = a.y2 - a.y1, sx = b.x2 - b.x1, sy = b.y2 - b.y1;
  const double scale = std::max({std::abs(rx), std::abs(ry), std::abs(sx), std::abs(sy)});
  const double eps = 1e-9 * std::max(scale * scale, 1e-12);
  const double denominator = Cross(rx, ry, sx, sy);
  const double qx = b.x1 - a.x1, qy = b.y1 - a.y1;
  if (std::abs(denominator) <= eps) {
    if (std::abs(Cross(qx, qy, rx, ry)) > eps) return false;  // parallel, apart
    // On one line: they overlap when their projections share more than a point.
    const double length = rx * rx + ry * ry;
    if (length <= 0) return false;
    double t0 = (qx * rx + qy * ry) / length;
    double t1 = t0 + (sx * rx + sy * ry) / length;
    if (t0 > t1) std::swap(t0, t1);
    return std::min(1.0, t1) - std::max(0.0, t0) > 1e-9;
  }
  const double t = Cross(qx, qy, sx, sy) / denominator;
  const double u = Cross(qx, qy, rx, ry) / denominator;
  constexpr double kEdge = 1e-9;
  if (t < -kEdge || t > 1 + kEdge || u < -kEdge || u > 1 + kEdge) return false;
  const bool atEndOfA = t < kEdge || t > 1 - kEdge;
  const bool atEndOfB = u < kEdge || u > 1 - kEdge;
  return !(atEndOfA && atEndOfB);
}

struct TBox {
  double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  void Add(double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
  bool Meets(const TBox& o) const {
    return minX <= o.maxX + 1e-9 && o.minX <= maxX + 1e-9 && minY <= o.maxY + 1e-9 &&
           o.minY <= maxY + 1e-9;
  }
};

// Pairs of crossing segments of different owners; owners are 0..owners-1.
int32_t CountSegmentCrossings(const std::vector<TSegment>& segments, int owners) {
  std::vector<TBox> boxes(static_cast<size_t>(owners));
  std::vector<std::vector<const TSegment*>> byOwner(static_cast<size_t>(owners));
  for (const TSegment& s : segments) {
    if (SamePoint(s.x1, s.y1, s.x2, s.y2)) continue;
    boxes[static_cast<size_t>(s.owner)].Add(s.x1, s.y1);
    boxes[static_cast<size_t>(s.owner)].Add(s.x2, s.y2);
    byOwner[static_cast<size_t>(s.owner)].push_back(&s);
  }
  int32_t crossings = 0;
  for (size_t a = 0; a < byOwner.size(); ++a) {
    for (size_t b = a + 1; b < byOwner.size(); ++b) {
      if (byOwner[a].empty() || byOwner[b].empty() || !boxes[a].Meets(boxes[b])) continue;
      for (const TSegment* sa : byOwner[a]) {
        for (const TSegment* sb : byOwner[b]) crossings += Crosses(*sa, *sb) ? 1 : 0;
      }
    }
  }
  return crossings;
}

// Where a junction meets a component: a volume's start, end or middle.
struct TEnd {
  int32_t volume = 0;
  TSeriesPoint::TAt at = TSeriesPoint::TAt::Start;
  bool outlet = false;
};

// The older codes CCCXX0000 name only the component's inlet (XX = 00) or outlet (any
// other XX, the last volume's outlet); the newer CCCVV000F name volume VV's face F.
TEnd EndOn(const TComponentEnd& end, int32_t count) {
  TEnd e;
  const int32_t named = std::clamp(end.Volume, 1, std::max(1, count)) - 1;
  if (end.Face >= 3) {  // a cross-flow face: the middle of the volume
    e.volume = named;
    e.at = TSeriesPoint::TAt::Middle;
    return e;
  }
  e.outlet = IsOutletEnd(end);
  if (end.Face == 0) {
    e.volume = e.outlet ? count - 1 : 0;
  } else {
    e.volume = named;
  }
  e.at = e.outlet ? TSeriesPoint::TAt::End : TSeriesPoint::TAt::Start;
  return e;
}

struct TNode {
  TSeries* series = nullptr;
  std::vector<double> dx, dy;  // prefix sums of |DX| and DY over the volumes
  std::vector<size_t> edges;
  int sense = 1;  // +1 to the right, -1 to the left
  int tree = -1;
  int parentEdge = -1;  // the forest's edge that places it; -1 for a root
  double shift = 0;     // sideways from where that edge puts it: then a connector
  double x = 0, y = 0;  // start
  bool Horizontal() const { return dx.back() > 0; }
  // The point relative to the start, for the sense.
  void Offset(const TEnd& end, double& ox, double& oy) const {
    const auto k = static_cast<size_t>(end.volume);
    double px = end.at == TSeriesPoint::TAt::Start ? dx[k] : dx[k + 1];
    double py = end.at == TSeriesPoint::TAt::Start ? dy[k] : dy[k + 1];
    if (end.at == TSeriesPoint::TAt::Middle) {
      px = (dx[k] + dx[k + 1]) / 2;
      py = (dy[k] + dy[k + 1]) / 2;
    }
    ox = sense * px;
    oy = py;
  }
};

struct TEdge {
  int32_t junction = 0;
  size_t a = 0, b = 0;
  TEnd endA, endB;
  bool tree = false;  // an edge of the forest
  size_t child = 0;   // the node a forest edge places
};

class TLayout {
 public:
  TLayout(std::vector<TNode>& nodes, std::vector<TEdge>& edges) : nodes_(nodes), edges_(edges) {}

  // The forest, by breadth-first search from each node not yet reached, in deck order, and
  // the first senses: flow goes on in the sense it came (an outlet meets an inlet), and
  // turns back where two outlets or two inlets meet.
  void BuildForest() {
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

  // Starts of every node from the senses: each root at the origin, each other node where
  // its forest edge's end on its parent is.
  void Place() {
    for (size_t n : order_) {
      TNode& node = nodes_[n];
      if (node.parentEdge < 0) {
        node.x = node.y = 0;
        continue;
      }
      const TEdge& edge = edges_[static_cast<size_t>(node.parentEdge)];
      const bool isA = edge.a == n;
      const TNode& parent = nodes_[isA ? edge.b : edge.a];
      double px, py, ox, oy;
      parent.Offset(isA ? edge.endB : edge.endA, px, py);
      node.Offset(isA ? edge.endA : edge.endB, ox, oy);
      node.x = parent.x + px - ox + node.shift;
      node.y = parent.y + py - oy;
    }
  }

  // Whether the edge's two ends touch: a forest edge whose node was not moved aside.
  bool Touching(const TEdge& edge) const { return edge.tree && nodes_[edge.child].shift == 0; }

  void EndPoint(const TEdge& edge, bool first, double& x, double& y) const {
    const TNode& node = nodes_[first ? edge.a : edge.b];
    double ox, oy;
    node.Offset(first ? edge.endA : edge.endB, ox, oy);
    x = node.x + ox;
    y = node.y + oy;
  }

  // The volumes of node n where Place put it.
  void AppendSegments(size_t n, std::vector<TSegment>& segments) const {
    const TNode& node = nodes_[n];
    for (size_t k = 0; k + 1 < node.dx.size(); ++k) {
      segments.push_back({node.x + node.sense * node.dx[k], node.y + node.dy[k],
                          node.x + node.sense * node.dx[k + 1], node.y + node.dy[k + 1],
                          static_cast<int>(n)});
    }
  }

  // The volumes of every node, or of the nodes of one tree.
  std::vector<TSegment> Segments(int tree = -1) const {
    std::vector<TSegment> segments;
    for (size_t n = 0; n < nodes_.size(); ++n) {
      if (tree < 0 || nodes_[n].tree == tree) AppendSegments(n, segments);
    }
    return segments;
  }

  // The length of the tree's connectors.
  double ConnectorLength(int tree) const {
    double length = 0;
    for (const TEdge& edge : edges_) {
      if (nodes_[edge.a].tree != tree || Touching(edge)) continue;
      double x1, y1, x2, y2;
      EndPoint(edge, true, x1, y1);
      EndPoint(edge, false, x2, y2);
      length += std::hypot(x2 - x1, y2 - y1);
    }
    return length;
  }

  // The volumes and bounding box of every node where Place put it.
  void Measure() {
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
  int32_t CrossingsOf(const std::vector<size_t>& moved, int tree) const {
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

  // Turns a component round, mirrors it with all that hangs on it, or moves it aside from
  // its junction (which then becomes a connector), where that makes its tree's picture
  // better (fewer crossings first, then shorter connectors), until no change does.
  void Improve() {
    treeNodes_.assign(static_cast<size_t>(trees_), {});
    for (size_t n = 0; n < nodes_.size(); ++n) {
      treeNodes_[static_cast<size_t>(nodes_[n].tree)].push_back(n);
    }
    isMoved_.assign(nodes_.size(), false);
    Place();
    std::vector<int32_t> crossings(static_cast<size_t>(trees_));
    std::vector<double> length(static_cast<size_t>(trees_));
    for (int t = 0; t < trees_; ++t) {
      crossings[static_cast<size_t>(t)] =
          CountSegmentCrossings(Segments(t), static_cast<int>(nodes_.size()));
      length[static_cast<size_t>(t)] = ConnectorLength(t);
    }
    double height = 0;
    for (const TNode& node : nodes_) height = std::max(height, node.dy.back() - node.dy.front());
    const double unit = std::max(0.1, height * 0.1);
    // A change moves the node and its subtree; kept when the tree's picture gets better.
    const auto attempt = [&](size_t n, const std::function<void()>& change,
                             const std::function<void()>& undo) {
      const auto tree = static_cast<size_t>(nodes_[n].tree);
      const std::vector<size_t> moved = Subtree(n);
      for (const size_t m : moved) isMoved_[m] = true;
      Place();
      Measure();
      const int32_t before = CrossingsOf(moved, nodes_[n].tree);
      change();
      Place();
      Measure();
      const int32_t now = crossings[tree] - before + CrossingsOf(moved, nodes_[n].tree);
      const double newLength = ConnectorLength(nodes_[n].tree);
      for (const size_t m : moved) isMoved_[m] = false;
      if (now < crossings[tree] || (now == crossings[tree] && newLength < length[tree] - 1e-9)) {
        crossings[tree] = now;
        length[tree] = newLength;
        return true;
      }
      undo();
      return false;
    };
    for (int pass = 0; pass < 6; ++pass) {
      bool better = false;
      // The leaves first (their changes move little and cost little), then from the roots,
      // and so on by turns.
      for (size_t i = 0; i < order_.size(); ++i) {
        const size_t n = pass % 2 == 0 ? order_[order_.size() - 1 - i] : order_[i];
        if (work_ > kWorkBudget) break;  // a very large plant: keep what is found so far
        TNode& node = nodes_[n];
        const auto flip = [&node] { node.sense = -node.sense; };
        if (node.Horizontal()) better |= attempt(n, flip, flip);
        // The component and all that hangs on it, mirrored about its junction: a loop or a
        // branch goes over to the other side.
        if (node.parentEdge >= 0 && !children_[n].empty()) {
          const auto mirror = [&] {
            for (const size_t m : Subtree(n)) {
              nodes_[m].sense = -nodes_[m].sense;
              nodes_[m].shift = -nodes_[m].shift;
            }
          };
          better |= attempt(n, mirror, mirror);
        }
        if (node.parentEdge < 0 || crossings[static_cast<size_t>(node.tree)] == 0) {
          continue;  // no crossing left to remove
        }
        // Aside by a little, or past its own width (long horizontal volumes on one line).
        const double width = node.dx.back() + unit;
        for (const double shift : {unit, 2 * unit, 4 * unit, width, 2 * width, 3 * width}) {
          for (const double sign : {1.0, -1.0}) {
            const double was = node.shift;
            if (attempt(
                    n, [&] { node.shift = sign * shift; }, [&] { node.shift = was; })) {
              better = true;
              break;
            }
          }
        }
      }
      if (!better) break;
    }
    Place();
  }

  // The node and every node the forest places from it.
  std::vector<size_t> Subtree(size_t n) const {
    std::vector<size_t> nodes = {n};
    for (size_t i = 0; i < nodes.size(); ++i) {
      const auto& below = children_[nodes[i]];
      nodes.insert(nodes.end(), below.begin(), below.end());
    }
    return nodes;
  }

  // The trees side by side, from `left` on, their lowest points on one line.
  void Arrange(double left) {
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

 private:
  std::vector<TNode>& nodes_;
  std::vector<TEdge>& edges_;
  std::vector<size_t> order_;                  // breadth-first, tree by tree
  std::vector<std::vector<size_t>> children_;  // the nodes each node places
  std::vector<std::vector<size_t>> treeNodes_;
  std::vector<bool> isMoved_;  // the nodes a change being tried moves
  // Where the nodes are now (Measure): volumes, each node's first volume, bounding boxes.
  std::vector<TSegment> segments_;
  std::vector<size_t> firstSegment_;
  std::vector<TBox> boxes_;
  // Pairs of nodes looked at while improving; the search stops at a budget that a plant of a
  // few hundred components reaches in well under a second.
  static constexpr int64_t kWorkBudget = 300'000'000;
  mutable int64_t work_ = 0;
  int trees_ = 0;
};

}  // namespace

TPlantLayout BuildWholePlant(TSchematicModel& model, const TComponentModel& components,
                             const TDeckCards& deck, bool withHeatStructures,
                             const TBuildSettings& asked, char sep) {
  TPlantLayout result;
  double left = 0;
  for (const auto& series : model.Series) {
    left = std::max({left, series->StartX + series->ExtentMaxX + 1.0});
  }

  TBuildSettings settings = asked;
  settings.Flipped = false;
  settings.AttachToLast = false;
  std::vector<TNode> nodes;
  std::map<int32_t, size_t> nodeOf;
  for (const TRelapCompVol& component : components.Components) {
    if (component.Type == "HeatStruct" || nodeOf.contains(component.Number)) continue;
    const std::string number = std::to_string(component.Number);
    try {
      TSeries& series =
          BuildSeriesFromComponent(model, deck, number, component.Name, settings, sep);
      if (series.Volumes.empty()) {
        result.Problems.push_back("Компонента " + number + ": нет объемов");
        model.Series.pop_back();
        continue;
      }
      TNode node;
      node.series = &series;
      node.dx = {0};
      node.dy = {0};
      for (const TVol& volume : series.Volumes) {
        node.dx.push_back(node.dx.back() + std::abs(volume.DX));
        node.dy.push_back(node.dy.back() + volume.DY);
      }
      nodeOf[component.Number] = nodes.size();
      nodes.push_back(std::move(node));
    } catch (const Error& error) {
      result.Problems.push_back(error.what());
      model.Series.pop_back();  // the series of the component that did not build
    }
  }
  result.Components = static_cast<int32_t>(nodes.size());

  std::vector<TEdge> edges;
  for (const TRelapCompJun& junction : components.Junctions) {
    if (junction.Type == "HeatStruct") continue;
    const auto a = nodeOf.find(junction.First.Component);
    const auto b = nodeOf.find(junction.Second.Component);
    if (a == nodeOf.end() || b == nodeOf.end()) continue;
    TEdge edge;
    edge.junction = junction.Number;
    edge.a = a->second;
    edge.b = b->second;
    edge.endA = EndOn(junction.First, static_cast<int32_t>(nodes[edge.a].series->Volumes.size()));
    edge.endB = EndOn(junction.Second, static_cast<int32_t>(nodes[edge.b].series->Volumes.size()));
    if (edge.a != edge.b) {
      nodes[edge.a].edges.push_back(edges.size());
      nodes[edge.b].edges.push_back(edges.size());
    }
    edges.push_back(edge);
  }

  TLayout layout(nodes, edges);
  layout.BuildForest();
  layout.Improve();
  layout.Arrange(left);

  for (TNode& node : nodes) {
    node.series->StartX = node.x;
    node.series->StartY = node.y;
    for (TVol& volume : node.series->Volumes) volume.DX = node.sense * std::abs(volume.DX);
    UpdateSeries(*node.series);
  }
  for (const TEdge& edge : edges) {
    if (layout.Touching(edge)) continue;
    double x1, y1, x2, y2;
    layout.EndPoint(edge, true, x1, y1);
    layout.EndPoint(edge, false, x2, y2);
    if (std::abs(y1 - y2) > kSameHeight) result.Unclosed.push_back(edge.junction);
    model.Connectors.push_back({edge.junction,
                                {nodes[edge.a].series, edge.endA.volume, edge.endA.at},
                                {nodes[edge.b].series, edge.endB.volume, edge.endB.at}});
    ++result.Connectors;
  }

  if (withHeatStructures) {
    for (const TRelapCompJun& connection : components.Junctions) {
      if (connection.Type != "HeatStruct") continue;
      if (BuildHeatStructureSeries(model, deck, connection.Number, connection) != nullptr) {
        ++result.HeatStructures;
      }
    }
    ResolveAttachments(model);
    for (const auto& series : model.Series) UpdateSeries(*series);
  }
  result.Crossings = CountCrossings(model);
  return result;
}

std::vector<std::string> PlantLayoutReport(const TPlantLayout& layout) {
  std::vector<std::string> lines = layout.Problems;
  if (!layout.Unclosed.empty()) {
    std::string numbers;
    for (const int32_t junction : layout.Unclosed) {
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(junction);
    }
    lines.push_back("Высоты концов не сходятся у связей " + numbers +
                    " (изменения высот по контуру не дают в сумме ноль): они показаны линиями.");
  }
  lines.push_back("Компонент: " + std::to_string(layout.Components) +
                  ", теплоструктур: " + std::to_string(layout.HeatStructures) +
                  ", соединительных линий: " + std::to_string(layout.Connectors) +
                  ", пересечений: " + std::to_string(layout.Crossings) + ".");
  return lines;
}

int32_t CountCrossings(const TSchematicModel& model) {
  std::vector<TSegment> segments;
  int owner = 0;
  for (const auto& series : model.Series) {
    if (series->SourceKind != TSourceKind::HydrodynamicVolumes) continue;
    double x = series->StartX, y = series->StartY;
    for (const TVol& volume : series->Volumes) {
      segments.push_back({x, y, x + volume.DX, y + volume.DY, owner});
      x += volume.DX;
      y += volume.DY;
    }
    ++owner;
  }
  return CountSegmentCrossings(segments, owner);
}

}  // namespace telk
