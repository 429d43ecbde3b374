#pragma once

#include <cstdint>
#include <vector>

#include "deck/deckcards.h"

namespace telk {

// One structure of a heat structure's side and the hydrodynamic volume it faces, as its
// boundary cards (1CCCG501..599 left, 601..699 right) give them.
struct THeatStructureFace {
  int32_t Structure = 0;     // 1.. within the heat structure
  int32_t Component = 0;     // the volume's component
  int32_t VolumeNumber = 0;  // the volume within it
  // The part of the volume's length the structure is drawn along when the structures of
  // one card share one volume (an increment of 0 puts them all beside it): 1 / their count.
  double Share = 1.0;
};

// A side of a heat structure: its faces in structure order, and the mesh point its surface
// temperature is read at (the last mesh point on the right, the first on the left).
struct THeatStructureSide {
  std::vector<THeatStructureFace> Faces;
  int32_t MeshPoint = 0;
};

// Reads the left or right side of heat structure h (its number CCCG) from the deck's cards.
// Empty when the structure has no general card or no boundary cards on that side.
THeatStructureSide ReadHeatStructureSide(const TDeckCards& deck, int32_t h, bool right);

}  // namespace telk
