#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

namespace telk {

// How far a long piece of work has come, told now and then: `done` of `whole` (bytes of a
// file, entries of a list, runs of an ensemble). The one told returns false to stop the
// work. Every long job takes this one type, so that the window's bar and its "cancel", the
// command line and a script's callback plug into any of them alike.
using TProgress = std::function<bool(int64_t done, int64_t whole)>;

// The percent a progress call tells: 0..100 (0 while the whole is not known).
inline int Percent(int64_t done, int64_t whole) {
  if (whole <= 0) return 0;
  return static_cast<int>(std::clamp<int64_t>(done * 100 / whole, 0, 100));
}

// Tells `progress`, if there is one; false when it asks to stop.
inline bool GoOn(const TProgress& progress, int64_t done, int64_t whole) {
  return !progress || progress(done, whole);
}

}  // namespace telk
