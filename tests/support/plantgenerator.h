#pragma once

#include <string>

#include "shell/textfile.h"

namespace telk::test {

// Made-up plants for timing and testing the whole-plant layout as plants grow: pipes of three 1 m
// volumes and branches of one, by turns (the branches carry the junctions, as a deck's
// branches do, so that a plant of `components` components needs no junction components of
// its own; 999 at the most, the deck's numbering):
// - "line": one component after another, rising, level and falling;
// - "loops": closed loops of twelve components (up, across, down, back), each loop fed from
//   the top of the one before it, as the loops of a plant hang on each other;
// - "branches": a tree in which every third branch feeds two more.
// The deck starts with its title card.
TextLines SyntheticPlant(const std::string& shape, int components);

}  // namespace telk::test
