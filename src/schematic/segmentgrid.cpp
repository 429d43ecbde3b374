/*
 * Keeps the cell hash in step with the picture and counts crossings directly. The constructor
 * sizes the cells from the lengths of a typical set of segments. Add and Remove put an owner's id
 * into, or take it out of, each cell that its segments' slightly padded boxes touch. Remove must
 * get the same segments as Add so that it visits the same cells.
 */
#include "schematic/segmentgrid.h"

#include <algorithm>
#include <cmath>

namespace telk {
namespace {

double Length(const TSegment& s) { return std::hypot(s.x2 - s.x1, s.y2 - s.y1); }

TBox BoxOf(const TSegment& s) {
  TBox box;
  box.Add(s.x1, s.y1);
  box.Add(s.x2, s.y2);
  return box;
}

}  // namespace

TSegmentGrid::TSegmentGrid(std::span<const TSegment> typical) {
  std::vector<double> lengths;
  for (const TSegment& s : typical) {
    const double length = Length(s);
    if (length > 0 && std::isfinite(length)) lengths.push_back(length);
  }
  // With no usable length, cell_ keeps its default of 1.
  if (lengths.empty()) return;
  const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  const double longest = *std::max_element(lengths.begin(), lengths.end());
  // For example, median 1 and longest 1000 give max(2, 15.6) = 15.6, so a long segment spans at
  // most about 64 cells.
  cell_ = std::max(2 * *middle, longest / 64);
}

void TSegmentGrid::Add(int32_t layer, uint32_t owner, std::span<const TSegment> segments) {
  for (const TSegment& s : segments) {
    ForEachCell(layer, s, [&](const TCell& cell) {
      std::vector<uint32_t>& owners = cells_[cell];
      // Repeats are skipped only when this owner was the last one listed in the cell, which
      // catches consecutive segments of one owner.
      if (owners.empty() || owners.back() != owner) owners.push_back(owner);
    });
  }
}

void TSegmentGrid::Remove(int32_t layer, uint32_t owner, std::span<const TSegment> segments) {
  for (const TSegment& s : segments) {
    ForEachCell(layer, s, [&](const TCell& cell) {
      const auto found = cells_.find(cell);
      if (found == cells_.end()) return;
      std::vector<uint32_t>& owners = found->second;
      const auto at = std::find(owners.begin(), owners.end(), owner);
      if (at == owners.end()) return;  // an earlier segment of the owner took it already
      *at = owners.back();
      owners.pop_back();
      // Empty cells are erased so the map does not keep growing as nodes move.
      if (owners.empty()) cells_.erase(found);
    });
  }
}

int32_t CrossingsBetween(std::span<const TSegment> a, std::span<const TSegment> b) {
  int32_t crossings = 0;
  for (const TSegment& sa : a) {
    const TBox boxA = BoxOf(sa);
    for (const TSegment& sb : b) {
      // The cheap bounding-box test rejects most pairs before the exact test runs.
      if (boxA.Meets(BoxOf(sb)) && Crosses(sa, sb)) ++crossings;
    }
  }
  return crossings;
}

}  // namespace telk
