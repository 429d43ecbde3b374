#pragma once

#include <cstdint>

#include "schematic/model.h"

namespace telk {

// How readable a schematic is when the whole of it is drawn to one scale in a picture of a
// given size: lengths on the screen of the hydrodynamic volumes and components, and of the
// pieces of the heat structures drawn beside them.
struct TPictureFigures {
  int32_t Volumes = 0;
  int32_t VolumesOf6Pixels = 0;  // volumes drawn 6 pixels long or more
  int32_t Components = 0;
  int32_t ComponentsOf12Pixels = 0;  // components whose volumes add up to 12 pixels or more
  double MedianVolume = 0;           // pixels
  double PixelsPerUnit = 0;          // the one scale
  int32_t HeatPieces = 0;
  int32_t HeatPiecesOf6Pixels = 0;  // heat-structure pieces drawn 6 pixels long or more

  double ShareOfVolumes() const { return Volumes == 0 ? 1 : double(VolumesOf6Pixels) / Volumes; }
  // Every drawn piece, volumes and heat-structure pieces alike.
  double ShareOfPieces() const {
    const int32_t pieces = Volumes + HeatPieces;
    return pieces == 0 ? 1 : double(VolumesOf6Pixels + HeatPiecesOf6Pixels) / pieces;
  }
  double ShareOfComponents() const {
    return Components == 0 ? 1 : double(ComponentsOf12Pixels) / Components;
  }
};

// The figures of the model fitted, with one scale for both axes, into width x height pixels
// (as the schematic's paint box fits it with "Пропорции", margins included).
TPictureFigures MeasurePicture(const TSchematicModel& model, int width, int height);

}  // namespace telk
