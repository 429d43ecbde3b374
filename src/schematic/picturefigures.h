#pragma once

#include <cstdint>

#include "schematic/model.h"

namespace telk {

// How readable a schematic is when the whole of it is drawn to one scale in a picture of a
// given size: lengths on the screen of the hydrodynamic volumes and components.
struct TPictureFigures {
  int32_t Volumes = 0;
  int32_t VolumesOf6Pixels = 0;  // volumes drawn 6 pixels long or more
  int32_t Components = 0;
  int32_t ComponentsOf12Pixels = 0;  // components whose volumes add up to 12 pixels or more
  double MedianVolume = 0;           // pixels
  double PixelsPerUnit = 0;          // the one scale

  double ShareOfVolumes() const { return Volumes == 0 ? 1 : double(VolumesOf6Pixels) / Volumes; }
  double ShareOfComponents() const {
    return Components == 0 ? 1 : double(ComponentsOf12Pixels) / Components;
  }
};

// The figures of the model fitted, with one scale for both axes, into width x height pixels
// (as the schematic's paint box fits it with "Пропорции", margins included).
TPictureFigures MeasurePicture(const TSchematicModel& model, int width, int height);

}  // namespace telk
