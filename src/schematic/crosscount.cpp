#include "schematic/crosscount.h"

namespace telk {
namespace {

bool SamePoint(double ax, double ay, double bx, double by) {
  return std::abs(ax - bx) < 1e-9 && std::abs(ay - by) < 1e-9;
}

}  // namespace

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
