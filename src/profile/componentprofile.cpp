/*
 * Builds the profile points of one component straight from its face positions and FaceHeights,
 * with volumes numbered from 1 and each channel named by CellPlace.
 */
#include "profile/componentprofile.h"

namespace telk {

std::vector<TProfilePoint> ComponentProfilePoints(const TPlantComponent& component, bool atFaces) {
  const std::vector<double>& faces = component.Faces;
  std::vector<TProfilePoint> points;
  if (faces.size() < 2) return points;
  const std::vector<double> heights = FaceHeights(component);
  // Cells lie between faces, so n faces give n−1 cells. For example, faces {0, 1, 3} give cell
  // distances 0.5 and 2, or face distances 0, 1 and 3.
  const size_t count = atFaces ? faces.size() : faces.size() - 1;
  for (size_t k = 0; k < count; ++k) {
    TProfilePoint point;
    point.Component = component.Id;
    point.Volume = static_cast<int32_t>(k + 1);
    point.Code = "0";
    point.Channel = CellPlace(component.Id, static_cast<int32_t>(k));
    point.Elevation = atFaces ? heights[k] : (heights[k] + heights[k + 1]) / 2;
    point.Distance = atFaces ? faces[k] - faces[0] : (faces[k] + faces[k + 1]) / 2 - faces[0];
    points.push_back(std::move(point));
  }
  return points;
}

}  // namespace telk
