/*
 * Derives a series' drawn extents and end point from its volumes' vectors and gives every volume
 * the series' range, shape and size; AttachmentPoint picks the point of a target that an attached
 * series starts from.
 */
#include "schematic/series.h"

namespace telk {

void UpdateSeries(TSeries& series) {
  // Extents start at zero, so the start point always lies inside them: volume vectors DX 1 then -3
  // give ExtentMaxX 1 and ExtentMinX -2.
  series.ExtentMaxX = series.ExtentMinX = series.ExtentMinY = series.ExtentMaxY = 0.0;
  series.MaxVolumeSize = 0;
  double sx = 0.0, sy = 0.0;
  for (TVol& volume : series.Volumes) {
    sx += volume.DX;
    sy += volume.DY;
    if (sx > series.ExtentMaxX) series.ExtentMaxX = sx;
    if (sx < series.ExtentMinX) series.ExtentMinX = sx;
    if (sy > series.ExtentMaxY) series.ExtentMaxY = sy;
    if (sy < series.ExtentMinY) series.ExtentMinY = sy;
    // Counts the sizes the volumes held before this call, not the series' own Size that overwrites
    // them.
    if (volume.Size > series.MaxVolumeSize) series.MaxVolumeSize = volume.Size;  // before the copy
    volume.RangeMin = series.RangeMin;
    volume.RangeMax = series.RangeMax;
    volume.Shape = series.Shape;
    volume.Size = series.Size;
  }
  series.EndX = series.StartX + sx;
  series.EndY = series.StartY + sy;
}

void AttachmentPoint(const TSeries& target, TAttachMode mode, double& x, double& y) {
  const bool fromEnd = mode == TAttachMode::FromEnd || mode == TAttachMode::FromEndShifted;
  x = fromEnd ? target.EndX : target.StartX;
  y = fromEnd ? target.EndY : target.StartY;
}

}  // namespace telk
