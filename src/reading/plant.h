#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace telk {

// A junction of a component: where another component's cell meets one of its cells.
struct TPlantJunction {
  int32_t Id = 0;
  int32_t CellI = 0, CellJ = 0, CellK = 0;
  char Face = ' ';  // I (downstream), i (upstream), J, j, K, k, or C (the cell's centre)
};

// A component of the calculation as a result file describes it (an XTV file's head). A
// one-dimensional component's geometry: the positions of its cell faces, the cosine of
// gravity and the flow area at each face.
struct TPlantComponent {
  int32_t Id = 0;
  int32_t Substructure = 0;
  std::string Type;  // "pipe", "valve", "htstr"...
  std::string Title;
  int32_t Dimension = 0;
  std::vector<double> Faces, Gravity, Areas;
  std::vector<TPlantJunction> Junctions;
  // The short names of its variables whose values lie at its faces, not its cells ("vln").
  std::vector<std::string> FaceVariables;
};

// The plant a result file describes by itself, for drawing it and its profiles without a
// deck: every component in the file's order.
struct TPlant {
  std::vector<TPlantComponent> Components;
};

// The height of each face of a one-dimensional component above its first: along each cell
// its length times the mean of the gravity cosines at its two faces (1 upwards, -1
// downwards).
std::vector<double> FaceHeights(const TPlantComponent& component);

// The part of a channel's name after its variable's short name that says its place:
// "-10A01" for value `index` (from 0) of component 10, as files that name channels so write
// it (an XTV file's "pn-10A01").
std::string CellPlace(int32_t component, int32_t index);

}  // namespace telk
