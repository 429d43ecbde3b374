#include "plotfile/datafile.h"

#include "shell/numbertext.h"

namespace telk {
void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep) {
  out += kDataFileCellLead;
  AppendReal(out, time, sep);
  for (float v : values) {
    out += kDataFileCellLead;
    AppendReal(out, v, sep);
  }
}

}  // namespace telk
