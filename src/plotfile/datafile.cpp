/*
 * Writes one data-file line into the caller's buffer: the time, then each value, each led by
 * kDataFileCellLead; returns the new end.
 */
#include "plotfile/datafile.h"

#include <cstring>

#include "shell/numbertext.h"

namespace telk {
char* WriteDataFileLine(char* out, float time, std::span<const float> values, char sep) {
  const auto cell = [&](float value) {
    std::memcpy(out, kDataFileCellLead.data(), kDataFileCellLead.size());
    // The lambda moves `out` forward, so the next cell starts where WriteReal stopped.
    out = WriteReal(out + kDataFileCellLead.size(), value, sep);
  };
  cell(time);
  for (const float value : values) cell(value);
  return out;
}

}  // namespace telk
