#pragma once

#include <cstdlib>

// The drawing commands run in the test's own process load this build's drawing module (the
// installed program finds it beside itself or in ../lib/telk).
inline const bool kDrawingModuleOfThisBuild = [] {
  return ::setenv("TELK_DRAWING_MODULE", TELK_DRAWING_MODULE, 1) == 0;
}();
