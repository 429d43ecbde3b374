#include "schematic/picturefigures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "schematic/segments.h"

namespace telk {

TPictureFigures MeasurePicture(const TSchematicModel& model, int width, int height) {
  TPictureFigures figures;
  // The model's box with the origin, and margins of the largest volume size, as the
  // schematic's paint box fits it.
  TBox box;
  box.Add(0, 0);
  int largest = 0;
  for (const auto& s : model.Series) {
    box.Add(s->StartX + s->ExtentMinX, s->StartY + s->ExtentMinY);
    box.Add(s->StartX + s->ExtentMaxX, s->StartY + s->ExtentMaxY);
    const int64_t reach = int64_t{s->MaxVolumeSize} + std::abs(int64_t{s->Shift});
    largest = static_cast<int>(std::min<int64_t>(std::max<int64_t>(largest, reach), 1 << 20));
  }
  const double margin = 2.0 * (largest + 5);
  const double xScale = box.maxX > box.minX ? (width - margin) / (box.maxX - box.minX) : INFINITY;
  const double yScale = box.maxY > box.minY ? (height - margin) / (box.maxY - box.minY) : INFINITY;
  const double scale = std::isfinite(std::min(xScale, yScale)) ? std::min(xScale, yScale) : 0;
  figures.PixelsPerUnit = scale;
  std::vector<double> lengths;
  for (const auto& series : model.Series) {
    if (series->SourceKind != TSourceKind::HydrodynamicVolumes) continue;
    double component = 0;
    for (const TVol& volume : series->Volumes) {
      const double length = scale * std::hypot(volume.DX, volume.DY);
      lengths.push_back(length);
      component += length;
      figures.VolumesOf6Pixels += length >= 6 ? 1 : 0;
    }
    ++figures.Components;
    figures.ComponentsOf12Pixels += component >= 12 ? 1 : 0;
  }
  figures.Volumes = static_cast<int32_t>(lengths.size());
  if (!lengths.empty()) {
    const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    figures.MedianVolume = *middle;
  }
  return figures;
}

}  // namespace telk
