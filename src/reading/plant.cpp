/*
 * Derives one-dimensional component geometry: face heights from the face positions and gravity
 * cosines, and the place suffix of a channel's name.
 */
#include "reading/plant.h"

#include <algorithm>
#include <cmath>

namespace telk {

std::vector<double> FaceHeights(const TPlantComponent& component) {
  const std::vector<double>& faces = component.Faces;
  const std::vector<double>& gravity = component.Gravity;
  std::vector<double> heights;
  if (faces.empty()) return heights;
  heights.push_back(0.0);
  for (size_t k = 0; k + 1 < faces.size(); ++k) {
    // A missing cosine makes the cell level (0), and the clamp keeps the mean within [-1, 1].
    const double up = k + 1 < gravity.size() ? (gravity[k] + gravity[k + 1]) / 2 : 0.0;
    heights.push_back(heights.back() +
                      std::abs(faces[k + 1] - faces[k]) * std::clamp(up, -1.0, 1.0));
  }
  return heights;
}

std::string CellPlace(int32_t component, int32_t index) {
  // The index counts from 0 and is padded to two digits, so component 10, index 0 gives "-10A01".
  const std::string place = std::to_string(index + 1);
  return "-" + std::to_string(component) + "A" + (place.size() < 2 ? "0" : "") + place;
}

}  // namespace telk
