#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "schematic/segments.h"

namespace telk {

// Which owners have segments near a place: square cells in a hash, each listing the owners
// with a segment through it, apart by layer (owners of different layers never meet). Lets
// crossings be counted among neighbours only, so that counting them grows with the picture
// rather than with its square.
class TSegmentGrid {
 public:
  // A cell about twice as large as the segments, and never so small that the longest
  // segment passes through more than 64 along a side.
  explicit TSegmentGrid(std::span<const TSegment> typical);

  void Add(int32_t layer, uint32_t owner, std::span<const TSegment> segments);
  // Takes away what Add(layer, owner, segments) put in, given the same segments.
  void Remove(int32_t layer, uint32_t owner, std::span<const TSegment> segments);
  // Calls near(owner) for every owner of the layer with a segment in a cell that the
  // segments' bounding box meets: each such owner at least once, possibly more.
  template <typename F>
  void ForEachNear(int32_t layer, std::span<const TSegment> segments, F&& near) const {
    if (segments.empty()) return;
    TSegment box = {INFINITY, INFINITY, -INFINITY, -INFINITY, 0};
    for (const TSegment& s : segments) {
      box.x1 = std::min({box.x1, s.x1, s.x2});
      box.y1 = std::min({box.y1, s.y1, s.y2});
      box.x2 = std::max({box.x2, s.x1, s.x2});
      box.y2 = std::max({box.y2, s.y1, s.y2});
    }
    ForEachCell(layer, box, [&](const TCell& cell) {
      const auto found = cells_.find(cell);
      if (found == cells_.end()) return;
      for (const uint32_t owner : found->second) near(owner);
    });
  }

 private:
  struct TCell {
    int32_t layer, x, y;
    bool operator==(const TCell&) const = default;
  };
  struct THash {
    size_t operator()(const TCell& c) const {
      uint64_t h = static_cast<uint32_t>(c.layer);
      h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.x);
      h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(c.y);
      return static_cast<size_t>(h ^ (h >> 29));
    }
  };
  int32_t CellOf(double v) const {
    const double cell = std::floor(v / cell_);
    // (Far-off or broken coordinates share the outermost cells: found, only less sharply.)
    return static_cast<int32_t>(std::clamp(std::isnan(cell) ? 0.0 : cell, -1e9, 1e9));
  }
  template <typename F>
  void ForEachCell(int32_t layer, const TSegment& s, F&& f) const {
    const double pad = cell_ * 1e-6;  // ends that touch on a cell's side are found from both
    const int32_t x0 = CellOf(std::min(s.x1, s.x2) - pad), x1 = CellOf(std::max(s.x1, s.x2) + pad);
    const int32_t y0 = CellOf(std::min(s.y1, s.y2) - pad), y1 = CellOf(std::max(s.y1, s.y2) + pad);
    for (int32_t x = x0; x <= x1; ++x) {
      for (int32_t y = y0; y <= y1; ++y) f(TCell{layer, x, y});
    }
  }

  double cell_ = 1;
  std::unordered_map<TCell, std::vector<uint32_t>, THash> cells_;
};

// How many pairs of segments, one of each span, cross (as Crosses says).
int32_t CrossingsBetween(std::span<const TSegment> a, std::span<const TSegment> b);

}  // namespace telk
