#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "schematic/crossingpairs.h"
#include "schematic/plantgraph.h"
#include "schematic/segmentgrid.h"

namespace telk {

// Places the components of a plant graph: a spanning forest of the junctions whose ends
// touch exactly, each component's horizontal sense and sideways shift chosen for few
// crossings and short connectors, the trees side by side.
//
// The search keeps its picture up to date by parts: a move places again only the nodes it
// moves, counts crossings only between those and their neighbours in a grid of cells, and
// is tried only where it can change the picture (where crossings or connectors join what
// it moves to what it leaves). So its cost grows with the plant, not with its square.
class TPlantSearch {
 public:
  explicit TPlantSearch(TPlantGraph& graph);
  ~TPlantSearch();

  // The forest, by breadth-first search from each node not yet reached, in deck order, and
  // the first senses: flow goes on in the sense it came (an outlet meets an inlet), and
  // turns back where two outlets or two inlets meet.
  void BuildForest();
  // Turns, mirrors and shifts components while that makes a tree's picture better (fewer
  // crossings first, then shorter connectors), until no change does, or the search has
  // spent about `workPerNode` node pairs looked at and nodes moved a node (as for a plant
  // of a few hundred nodes at the least): a very large plant keeps what is found by then.
  // Whether it finished.
  static constexpr int64_t kThorough = 12'000;
  static constexpr int64_t kQuick = 300;
  bool Improve(int64_t workPerNode = kThorough);
  // The trees side by side, from `left` on, their lowest points on one line.
  void Arrange(double left);

  // The picture's crossings and connector length: as the search keeps them up to date by
  // parts, and counted afresh from where the nodes are (a check that the two agree).
  struct TPictureCount {
    int32_t crossings = 0;
    double connectorLength = 0;
  };
  TPictureCount Counted() const;
  TPictureCount Recounted() const;

 private:
  enum class TMove { Turn, Mirror, Shift };

  // Where node n's forest edge puts it (its parent placed already).
  void Place(size_t n);
  void PlaceAll();
  // Node n's volumes as segments where it is now, into its own slots.
  void Measure(size_t n);
  std::vector<TSegment> Segments(int tree = -1) const;
  // Node n's segments; with `where`, where the grid has them (a node a move being tried
  // moved: where it was).
  std::span<const TSegment> SegmentsOf(size_t n, bool where = false) const;
  double ConnectorLength(const TEdge& edge) const;
  std::vector<size_t> Subtree(size_t n) const;
  bool InSubtree(size_t u, size_t n) const { return tin_[n] <= tin_[u] && tin_[u] < tout_[n]; }
  // Whether the move of node n can change its tree's picture: a crossing or a connector
  // joins what it moves to what it leaves, or (a turn) two parts it moves apart.
  bool CanChange(size_t n, TMove move) const;
  void CountAllCrossings();

  // Tries a move of node n and what hangs on it: kept when its tree's picture gets better
  // (the counts then updated), undone otherwise. A mirror or a shift moves all below n as
  // one; a turn moves n's children's subtrees each its own way.
  bool AttemptRigid(size_t n, TMove move, const std::function<void()>& change,
                    const std::function<void()>& undo);
  bool AttemptTurn(size_t n);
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
  std::vector<size_t> parent_;                 // the node that places each (a root: 0)
  std::vector<size_t> tin_, tout_;             // each subtree's span in depth-first order
  std::vector<size_t> eulerOrder_;             // the nodes in that order
  std::vector<size_t> treeStart_;              // where each tree starts in it
  std::vector<std::vector<size_t>> incident_;  // the edges at each node (one to itself once)
  // A move being tried: the nodes it moves, the piece of it each belongs to (a node, or the
  // child whose subtree holds it), where they were and their segments there.
  std::vector<bool> isMoved_;
  std::vector<size_t> part_;
  std::vector<TPoint> was_;
  std::vector<TSegment> wasSegments_;
  std::vector<size_t> wasAt_;
  // Each tree's picture as the search has it: crossings and the length of its connectors;
  // which nodes cross which, how often.
  std::vector<int32_t> crossingCount_;
  std::vector<double> length_;
  TCrossingPairs crossings_;
  double unit_ = 1;  // the smallest sideways shift
  // Where the nodes are now: their volumes as segments, each node's from firstSegment_[n].
  std::vector<TSegment> segments_;
  std::vector<size_t> firstSegment_;
  std::unique_ptr<TSegmentGrid> grid_;
  std::vector<uint64_t> seen_;  // the query that last met each node
  uint64_t query_ = 0;
  // What the search may spend and has spent.
  int64_t budget_ = 0;
  int64_t work_ = 0;
};

}  // namespace telk
