/*
 * Fits the whole model into width x height pixels at one scale, then counts how many hydrodynamic
 * volumes, components and heat-structure pieces come out long enough to read, and finds the median
 * volume length.
 */
#include "schematic/picturefigures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "schematic/extent.h"

namespace telk {

TPictureFigures MeasurePicture(const TSchematicModel& model, int width, int height) {
  TPictureFigures figures;
  // Fitted as the schematic's paint box fits it: the box with the origin, and margins.
  const TModelExtent extent = ModelExtent(model);
  const TBox& box = extent.box;
  // Two margins of reach+5 pixels are taken off each axis: with reach 3, a width of 800 leaves 784
  // pixels, which gives 7.84 pixels per unit for a box 100 units wide.
  const double margin = 2.0 * (extent.reach + 5);
  const double xScale = box.maxX > box.minX ? (width - margin) / (box.maxX - box.minX) : INFINITY;
  const double yScale = box.maxY > box.minY ? (height - margin) / (box.maxY - box.minY) : INFINITY;
  // A flat axis gives INFINITY and the other axis sets the scale. A point-sized model gets scale
  // 0, so every length it has is 0.
  const double scale = std::isfinite(std::min(xScale, yScale)) ? std::min(xScale, yScale) : 0;
  figures.PixelsPerUnit = scale;
  std::vector<double> lengths;
  for (const auto& series : model.Series) {
    if (series->SourceKind != TSourceKind::HydrodynamicVolumes) {
      for (const TVol& piece : series->Volumes) {
        ++figures.HeatPieces;
        figures.HeatPiecesOf6Pixels += scale * std::hypot(piece.DX, piece.DY) >= 6 ? 1 : 0;
      }
      // Heat-structure pieces stay out of Volumes, the median and the component counts.
      continue;
    }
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
    // For an even count this takes the upper middle length, not the mean of the two: of four
    // lengths, the third smallest.
    const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), middle, lengths.end());
    figures.MedianVolume = *middle;
  }
  return figures;
}

}  // namespace telk
