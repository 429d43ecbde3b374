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

// A made-up test facility as wide plants are: 66 components over about 23 m by 10 m in four
// parts not joined to each other. A primary loop with a lower plenum 3 cm tall under a 6 m
// core; a secondary side whose steam line runs 12 m level; a test section whose two headers
// are manifolds of 0.05 m level volumes joined by eight riser tubes (a ladder of loops); an
// injection line of short level volumes below a tank. Time-dependent volumes feed and take
// the flows. Heat structures face the core and the steam generator's tubes.
TextLines WideFacility();

}  // namespace telk::test
