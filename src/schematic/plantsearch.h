#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "schematic/plantgraph.h"

namespace telk {

// Places the components of a plant graph: a spanning forest of the junctions whose ends
// touch exactly, each component's horizontal sense and sideways shift chosen for few
// crossings and short connectors, the trees side by side.
class TPlantSearch {
 public:
  explicit TPlantSearch(TPlantGraph& graph)
      : graph_(graph), nodes_(graph.nodes), edges_(graph.edges) {}

  // The forest, by breadth-first search from each node not yet reached, in deck order, and
  // the first senses: flow goes on in the sense it came (an outlet meets an inlet), and
  // turns back where two outlets or two inlets meet.
  void BuildForest();
  // Turns, mirrors and shifts components while that makes a tree's picture better (fewer
  // crossings first, then shorter connectors), until no change does.
  void Improve();
  // The trees side by side, from `left` on, their lowest points on one line.
  void Arrange(double left);

 private:
  // Starts of every node from the senses: each root at the origin, each other node where
  // its forest edge's end on its parent is.
  void Place();
  void AppendSegments(size_t n, std::vector<TSegment>& segments) const;
  std::vector<TSegment> Segments(int tree = -1) const;
  double ConnectorLength(int tree) const;
  void Measure();
  int32_t CrossingsOf(const std::vector<size_t>& moved, int tree) const;
  std::vector<size_t> Subtree(size_t n) const;

  // Tries a change that moves node n and its subtree: kept when its tree's picture gets
  // better (the counts then updated), undone otherwise.
  bool Attempt(size_t n, const std::function<void()>& change, const std::function<void()>& undo);
  // The moves: the component turned round; mirrored with all that hangs on it about its
  // junction; moved aside from its junction (which then becomes a connector).
  bool Turn(size_t n);
  bool Mirror(size_t n);
  bool ShiftAside(size_t n);

  const TPlantGraph& graph_;
  std::vector<TNode>& nodes_;
  std::vector<TEdge>& edges_;
  int trees_ = 0;
  std::vector<size_t> order_;                  // breadth-first, tree by tree
  std::vector<std::vector<size_t>> children_;  // the nodes each node places
  std::vector<std::vector<size_t>> treeNodes_;
  std::vector<bool> isMoved_;  // the nodes a change being tried moves
  // Each tree's picture as the search has it: crossings and the length of its connectors.
  std::vector<int32_t> crossings_;
  std::vector<double> length_;
  double unit_ = 1;  // the smallest sideways shift
  // Where the nodes are now (Measure): volumes, each node's first volume, bounding boxes.
  std::vector<TSegment> segments_;
  std::vector<size_t> firstSegment_;
  std::vector<TBox> boxes_;
  // Pairs of nodes looked at while improving; the search stops at a budget that a plant of a
  // few hundred components reaches in well under a second.
  static constexpr int64_t kWorkBudget = 300'000'000;
  mutable int64_t work_ = 0;
};

}  // namespace telk
