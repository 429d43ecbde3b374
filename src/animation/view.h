#pragma once

#include <functional>
#include <string>
#include <vector>

#include "schematic/drawing.h"
#include "schematic/model.h"

namespace telk {

// How model coordinates map to the pixels of the schematic's paint box: each axis scaled on
// its own so that the model fills the drawing rectangle, its box centred, y upwards.
struct TSchematicTransform {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
  double XScale = 0, XOffset = 0, YScale = 0, YOffset = 0;

  TPixel Pixel(double x, double y) const;
};

// How the user looks at the schematic: each axis scaled on its own or one scale for both,
// and a zoom and pan over that fit (a pixel p of the fit shows at Zoom * p + Pan).
struct TViewOptions {
  bool Proportional = false;
  double Zoom = 1.0;
  double PanX = 0.0, PanY = 0.0;

  // Zoomed by `factor` about the pixel (x, y), which stays where it is.
  void ZoomAbout(double factor, double x, double y);
  void PanBy(double dx, double dy);
  // Back to the fit.
  void Reset() { *this = TViewOptions{Proportional}; }
  bool Fitted() const { return Zoom == 1.0 && PanX == 0.0 && PanY == 0.0; }
};

// Fits the model into a paint box of the given client size; a model without series leaves
// the transform as it was. A flat axis (all points on one line) is centred in the rectangle.
// With one scale for both axes the smaller of the two is taken and the picture centred;
// then the view's zoom and pan apply.
void RecomputeTransform(TSchematicTransform& transform, const TSchematicModel& model, int width,
                        int height, const TViewOptions& view = {});

// Where one volume is drawn: its series and index, its ends in pixels (shifted sideways by
// the series' shift) and its outline.
struct TDrawnVolume {
  size_t Series = 0, Volume = 0;
  TPixel From, To;
  TVolumeOutline Outline;
};

// Every volume of the schematic in drawing order, where the transform puts it.
void ForEachDrawnVolume(const TSchematicModel& model, const TSchematicTransform& transform,
                        const std::function<void(const TDrawnVolume&)>& visit);

// Every volume of the schematic at time t, in drawing order: its outline (shifted sideways
// by the series' shift) and its colour.
void DrawSchematic(const TSchematicModel& model, const TSchematicTransform& transform, double t,
                   const std::function<void(const TVolumeOutline&, TPackedColour)>& draw);

// Every connector of the schematic as a line between two pixels.
void DrawConnectors(const TSchematicModel& model, const TSchematicTransform& transform,
                    const std::function<void(TPixel from, TPixel to)>& draw);

// One legend entry: a displayed parameter on a range, with its colour scale.
struct TShowScale {
  TColourScale Scale = TColourScale::BlueToWhite;
  double Maximum = 0;
  double Minimum = 0;
  std::string Name;
  bool operator==(const TShowScale&) const = default;
};

// The legend: one entry per distinct parameter and range, in model order; series that
// differ only in their scale share the first one's entry.
std::vector<TShowScale> LegendEntries(const TSchematicModel& model);

}  // namespace telk
