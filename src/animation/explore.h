#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "animation/view.h"

namespace telk {

// A volume of the schematic: its series' index and its index in the series.
struct TVolumeIndex {
  size_t Series = 0, Volume = 0;
  bool operator==(const TVolumeIndex&) const = default;
};

// The volume drawn under the pixel (x, y): of the volumes whose centre line passes within
// their half-width (at least 3 pixels) and a pixel more, the nearest; of equally near ones
// the one drawn last, which is on top. None over empty space.
std::optional<TVolumeIndex> VolumeAt(const TSchematicModel& model,
                                     const TSchematicTransform& transform, int x, int y);

// What the read-out says of a volume at time t: the series' name, the volume's number, the
// parameter and its value with the series' range, "channel (555) · объём 12 · tempf = 568.4
// (560 … 600)"; "—" for the value while there are no data.
std::string VolumeReadout(const TSeries& series, const TVol& volume, double t, bool withData,
                          char decimalSeparator);

// A component's number drawn beside its first volume: the text and its box's top left.
struct TLabel {
  std::string Text;
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// The numbers of the hydrodynamic series' components, in the series' order, each beside its
// first volume (else its last, else its middle one): right, left, above or below it,
// whichever place overlaps no label placed before it, then fewest volumes, and stays inside
// the picture of width x height pixels; the first of equal places. A number with no place
// free of the labels before it is left out (the read-out names the component): labels never
// lie on each other. `measure` gives a text's width and height in pixels.
std::vector<TLabel> ComponentLabels(
    const TSchematicModel& model, const TSchematicTransform& transform, int width, int height,
    const std::function<std::pair<int, int>(const std::string&)>& measure);

// A font's pixel size for the labels: what fits beside the volumes as they are drawn now
// (from their median length on the screen), 8 to 12 pixels.
int LabelPixelSize(const TSchematicModel& model, const TSchematicTransform& transform);

}  // namespace telk
