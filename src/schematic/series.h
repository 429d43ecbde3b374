#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace telk {

// What a series shows (stored in model files as 0 and 1).
enum class TSourceKind : int32_t { HydrodynamicVolumes = 0, HeatStructureSurface = 1 };
// The colour scales (stored 0..2): blue to white; black, red, yellow, white in three bands;
// grey.
enum class TColourScale : int32_t { BlueToWhite = 0, Bands = 1, Grey = 2 };
// How a volume is drawn (stored 0..2).
enum class TShape : int32_t { Rectangle = 0, Arrow = 1, Circle = 2 };
// Where an attached series starts (stored -1..3), as the builder window offers it.
enum class TAttachMode : int32_t {
  Never = -1,
  FromEnd = 0,
  FromStart = 1,
  FromEndShifted = 2,
  FromStartShifted = 3,
};
// The number a model file stores for a mode. (A file may hold others: they read as they
// are and draw nothing, or the default, where the mode is used.)
template <typename Mode>
constexpr int32_t Stored(Mode mode) {
  return static_cast<int32_t>(mode);
}

// One drawn volume of a series.
struct TVol {
  double RangeMax = 0.0;  // copies of the series' range, set by UpdateSeries
  double RangeMin = 0.0;
  double ValueIntercept = 0.0;  // the value at time t is ValueIntercept + ValueSlope * t
  double ValueSlope = 0.0;
  TShape Shape = TShape::Arrow;
  int32_t Size = 5;  // half-width in pixels
  double DX = 0.0;   // the volume's vector as drawn, model units, y upwards
  double DY = 0.0;
  double Length = 0.0;  // the true length
  // The true elevation change where the drawing's differs from it (the whole plant's
  // drawn heights); otherwise DY is true.
  std::optional<double> TrueRise;
  int32_t ComponentNumber = 0;
  int32_t VolumeNumber = 0;
};

// A straight chain of volumes from a start point.
struct TSeries {
  std::string Name;
  std::string Parameter = "voidg";
  double RequestAddend = 0.0;
  double RequestMultiplier = 1.0;
  TSourceKind SourceKind = TSourceKind::HeatStructureSurface;
  // Built from an XTV file's component: its variables are the file's channels, named with
  // their place ("alpn-10A01", code 0), not RELAP5 codes.
  bool XtvChannels = false;
  std::vector<TVol> Volumes;
  int32_t ComponentNumber = 0;
  int32_t MeshPoint = 0;
  TColourScale ColourScale = TColourScale::BlueToWhite;
  TShape Shape = TShape::Arrow;
  int32_t Size = 5;
  TSeries* AttachedTo = nullptr;  // not owned
  TAttachMode AttachMode = TAttachMode::Never;
  int32_t Shift = 0;        // lateral shift when drawn, pixels
  double ExtentMaxX = 0.0;  // derived by UpdateSeries, relative to the start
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

// The volume's true elevation change.
inline double Rise(const TVol& volume) { return volume.TrueRise.value_or(volume.DY); }

// Recomputes the extents, the end point and the largest volume size, and gives every
// volume the series' range, shape and size.
void UpdateSeries(TSeries& series);

// The point of the target a series attached in the given mode starts from: its end for
// the modes "from the end", its start otherwise.
void AttachmentPoint(const TSeries& target, TAttachMode mode, double& x, double& y);

}  // namespace telk
