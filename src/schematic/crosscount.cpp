/*
 * Counts crossings between the drawn segments of different hydrodynamic series. CountCrossings
 * chains each series' volumes from its start point into segments, one owner per series.
 * CountSegmentCrossings groups the segments by owner, asks a spatial grid which owners come near
 * each other and counts each near pair once through CrossingsBetween.
 */
#include "schematic/crosscount.h"

#include "schematic/segmentgrid.h"

namespace telk {
namespace {

bool SamePoint(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) < 1e-9 && std::abs(ay - by) < 1e-9;
}

}  // namespace

int32_t CountSegmentCrossings(const std::vector<TSegment>& segments, int owners) {
  std::vector<std::vector<TSegment>> byOwner(static_cast<size_t>(owners));
  for (const TSegment& s : segments) {
    // Segments whose ends lie within 1e-9 in both coordinates are dropped; owner must lie in
    // 0..owners-1, as it indexes byOwner.
    if (!SamePoint(s.x1, s.y1, s.x2, s.y2)) byOwner[static_cast<size_t>(s.owner)].push_back(s);
  }
  // Only owners with segments in the same cells can cross.
  TSegmentGrid grid(segments);
  for (size_t a = 0; a < byOwner.size(); ++a) grid.Add(0, static_cast<uint32_t>(a), byOwner[a]);
  std::vector<size_t> seen(byOwner.size(), byOwner.size());
  int32_t crossings = 0;
  for (size_t a = 0; a < byOwner.size(); ++a) {
    grid.ForEachNear(0, byOwner[a], [&](uint32_t b) {
      // b <= a leaves each pair to its lower owner; seen[b] == a marks b as already counted
      // against a, and its starting value, the owner count, matches no owner.
      if (b <= a || seen[b] == a) return;
      seen[b] = a;
      crossings += CrossingsBetween(byOwner[a], byOwner[b]);
    });
  }
  return crossings;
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
    // Only hydrodynamic series take an owner number, so the final value is the owner count passed
    // on.
    ++owner;
  }
  return CountSegmentCrossings(segments, owner);
}

}  // namespace telk
