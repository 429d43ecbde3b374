#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/textfile.h"

namespace telk {

// One end of a connection. Volume 0 is the inlet side of the component, any other
// value its outlet side, unless the code names the face.
struct TComponentEnd {
  int32_t Component = 0;
  int32_t Volume = 0;
  // The face of the newer codes CCCVV000F: 1 inlet, 2 outlet, 3..6 cross-flow faces
  // (odd ones on the minus side); 0 for the older codes CCCVV0000.
  int32_t Face = 0;
  bool operator==(const TComponentEnd&) const = default;
};

// Whether the end is on the outlet side of its component.
inline bool IsOutletEnd(const TComponentEnd& end) {
  return end.Face != 0 ? end.Face % 2 == 0 : end.Volume != 0;
}

// A hydrodynamic component (1..999) or a heat structure (10001..19999).
struct TRelapCompVol {
  int32_t Number = 0;
  std::string Name;
  std::string Type;
  bool operator==(const TRelapCompVol&) const = default;
};

// A connection between two component ends: a junction card, a pump or accumulator
// connection, or a heat-structure boundary.
struct TRelapCompJun {
  int32_t Number = 0;
  std::string Name;
  std::string Type;
  TComponentEnd First;
  TComponentEnd Second;
  bool operator==(const TRelapCompJun&) const = default;
};

// What the program knows of the nodalisation after reading a deck.
struct TComponentModel {
  TextLines DeckText;
  std::vector<TRelapCompVol> Components;
  std::vector<TRelapCompJun> Junctions;

  void Clear() {
    Components.clear();
    Junctions.clear();
  }
};

}  // namespace telk
