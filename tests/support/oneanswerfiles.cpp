/*
 * Writes the three files of one calculation that every reader is expected to answer alike: the
 * binary restart-plot file with its list changed twice and restart blocks between, the strip file,
 * and the XTV file.
 */
#include "oneanswerfiles.h"

#include "plotfilebuilder.h"
#include "stripfilebuilder.h"
#include "tempdir.h"
#include "xtvfilebuilder.h"

namespace telk::test {

void WriteOneAnswerFiles(const std::filesystem::path& folder) {
  TPlotFileBuilder plot;
  plot.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
  plot.PlotRecord({0.0f, 1e5f, 300.0f});
  plot.PlotRecord({1.0f, 1.1e5f, 310.0f});
  // The restart block puts two non-data records between the lists.
  plot.RestartBlock(2);
  plot.VariableList({{"time", 0}, {"p", 10}});
  plot.PlotRecord({2.0f, 1.2e5f});
  plot.PlotRecord({3.0f, 1.3e5f});
  plot.RestartBlock(1);
  plot.VariableList({{"time", 0}, {"tempf", 10}, {"p", 10}});
  plot.PlotRecord({4.0f, 340.0f, 1.4e5f});
  WriteBytes(folder / "restarts.rst", plot.Bytes());

  WriteBytes(folder / "strip.txt",
             StripFileText({{"time", 0}, {"p", 10}, {"tempf", 10}},
                           {{0.0f, 1e5f, 300.0f}, {1.0f, 1.1e5f, 310.0f}, {2.0f, 1.2e5f, 320.0f}}));

  WriteBytes(folder / "run.xtv", TXtvFileBuilder(4, 2).File(3));
}

}  // namespace telk::test
