#include "schematic/extent.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace telk {

TModelExtent ModelExtent(const TSchematicModel& model) {
  TModelExtent extent;
  extent.box.Add(0, 0);
  for (const auto& s : model.Series) {
    extent.box.Add(s->StartX + s->ExtentMinX, s->StartY + s->ExtentMinY);
    extent.box.Add(s->StartX + s->ExtentMaxX, s->StartY + s->ExtentMaxY);
    // A series drawn shifted sideways (a heat structure beside its component) reaches
    // farther: it stays inside the picture too.
    const int64_t reach = int64_t{s->MaxVolumeSize} + std::abs(int64_t{s->Shift});
    extent.reach = static_cast<int>(std::clamp<int64_t>(reach, extent.reach, 1 << 20));
  }
  return extent;
}

}  // namespace telk
