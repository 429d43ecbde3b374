#include "profile/componentprofile.h"

#include <algorithm>

namespace telk {

std::vector<TProfilePoint> ComponentProfilePoints(const TXtvComponent& component, bool atFaces) {
  const std::vector<double>& faces = component.Faces;
  std::vector<TProfilePoint> points;
  if (faces.size() < 2) return points;
  // The height of every face above the first.
  std::vector<double> heights = {0.0};
  for (size_t k = 0; k + 1 < faces.size(); ++k) {
    const double up = k + 1 < component.Gravity.size()
                          ? (component.Gravity[k] + component.Gravity[k + 1]) / 2
                          : 0.0;
    heights.push_back(heights.back() + (faces[k + 1] - faces[k]) * up);
  }
  const size_t count = atFaces ? faces.size() : faces.size() - 1;
  for (size_t k = 0; k < count; ++k) {
    TProfilePoint point;
    point.Component = component.Id;
    point.Volume = static_cast<int32_t>(k + 1);
    point.Code = "0";
    point.Channel = XtvPlace(component.Id, static_cast<int32_t>(k));
    point.Elevation = atFaces ? heights[k] : (heights[k] + heights[k + 1]) / 2;
    point.Distance = atFaces ? faces[k] - faces[0] : (faces[k] + faces[k + 1]) / 2 - faces[0];
    points.push_back(std::move(point));
  }
  return points;
}

}  // namespace telk
