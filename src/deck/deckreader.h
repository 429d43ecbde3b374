#pragma once

#include <string_view>

#include "deck/componentmodel.h"
#include "shell/stringtable.h"

namespace telk {

// A RELAP5 input deck as the program reads it: the component model and the two tables
// of the components window.
struct TDeck {
  TComponentModel Model;
  TTableRows ComponentTable;  // header row first, rows in the order found (not yet ordered)
  TTableRows JunctionTable;   // header row first, one row per junction
};

// Finds the hydrodynamic components, junctions, pump and accumulator connections, heat
// structures and their boundary connections of a deck. Lines it does not understand are
// skipped; it never fails. Linear in the size of the deck.
TDeck ParseDeck(TextLines lines);

// Decodes a connection code such as 100010000: the component from all but the last six
// characters, the volume from the two characters after it.
TComponentEnd DecodeConnectionCode(std::string_view code);

}  // namespace telk
