#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace telk {

// One drawn volume of a series.
struct TVol {
  double RangeMax = 0.0;  // copies of the series' range, set by UpdateSeries
  double RangeMin = 0.0;
  double ValueIntercept = 0.0;  // the value at time t is ValueIntercept + ValueSlope * t
  double ValueSlope = 0.0;
  int32_t Shape = 1;  // 0 rectangle, 1 arrow, 2 circle
  int32_t Size = 5;   // half-width in pixels
  double DX = 0.0;    // the volume's vector, model units, y upwards
  double DY = 0.0;
  double Length = 0.0;
  int32_t ComponentNumber = 0;
  int32_t VolumeNumber = 0;
};

// A straight chain of volumes from a start point.
struct TSeries {
  std::string Name;
  std::string Parameter = "voidg";
  double RequestAddend = 0.0;
  double RequestMultiplier = 1.0;
  int32_t SourceKind = 1;  // 0 hydrodynamic volumes, 1 heat-structure surface points
  std::vector<TVol> Volumes;
  int32_t ComponentNumber = 0;
  int32_t MeshPoint = 0;
  int32_t ColourScale = 0;  // 0..2
  int32_t Shape = 1;
  int32_t Size = 5;
  TSeries* AttachedTo = nullptr;  // not owned
  int32_t AttachMode = -1;        // -1 never attached; 0..3 as in the builder window
  int32_t Shift = 0;              // lateral shift when drawn, pixels
  double ExtentMaxX = 0.0;        // derived by UpdateSeries, relative to the start
  double ExtentMinX = 0.0;
  double ExtentMinY = 0.0;
  double ExtentMaxY = 0.0;
  double StartX = 0.0;
  double StartY = 0.0;
  int32_t MaxVolumeSize = 0;  // derived
  double EndX = 0.0;          // derived
  double EndY = 0.0;          // derived
  double RangeMax = 1.0;
  double RangeMin = 0.0;
};

// Recomputes the extents, the end point and the largest volume size, and gives every
// volume the series' range, shape and size.
void UpdateSeries(TSeries& series);

// The point of the target a series attached in the given mode starts from: its end for
// modes 0 and 2, its start otherwise.
void AttachmentPoint(const TSeries& target, int32_t mode, double& x, double& y);

}  // namespace telk
