// Reading an XTV file against `cat` of it, and against a restart-plot file of the same size.
//
//   build/bench/xtv_bench [MEGABYTES]
//
// Writes an XTV file of about MEGABYTES (default 1,024) with 4,999 channels an edit (the
// time first; 4-byte reals, as the code writes them by default) and a restart-plot file of
// the same size and values per record, then times, each the best of three whole processes:
//   cat FILE (to /dev/null)
//   telk-cli stats XTV --all (every channel read), with its peak memory
//   telk-cli extract of 10 variables from each file
//   telk-cli catalogue XTV (it reads only the head)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "xtvfilebuilder.h"

using telk::bench::BestProcess;
using telk::bench::RunProcess;

namespace {

constexpr int32_t kCells = 2498;  // 2 * 2498 + 3 = 4,999 channels

// The XTV file, written edit by edit (never whole in memory).
int32_t WriteXtvFile(const std::string& path, double megabytes) {
  const telk::test::TXtvFileBuilder builder(4, kCells);
  const auto edits =
      static_cast<int32_t>(megabytes * 1e6 / static_cast<double>(builder.DataLength()));
  std::ofstream out(path, std::ios::binary);
  out << builder.Head(edits);
  std::vector<double> values(static_cast<size_t>(builder.Channels() - 1));
  for (int32_t e = 0; e < edits; ++e) {
    for (size_t k = 0; k < values.size(); ++k) values[k] = e * 0.001 + static_cast<double>(k);
    out << builder.Edit(0.01 * e, values);
  }
  out << telk::test::TXtvFileBuilder::End();
  return edits;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::stod(argv[1]) : 1024;
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string xtv = dir + "/telk-bench.xtv", plot = dir + "/telk-bench-xtv-size.bin";
  const int32_t edits = WriteXtvFile(xtv, megabytes);
  const telk::test::TXtvFileBuilder builder(4, kCells);
  telk::bench::WritePlotFile(plot, builder.Channels(), edits);
  const double cat = telk::bench::CatSeconds(xtv);
  double peak = 0;
  const double stats = BestProcess({cli, "stats", xtv, "--all"}, &peak);
  std::vector<std::string> fromXtv = {cli, "extract", xtv};
  const std::vector<std::string> names = builder.ChannelNames();
  for (size_t k = 1; k <= 10; ++k) {
    fromXtv.insert(fromXtv.end(), {"--var", names[k * (names.size() - 1) / 10] + ":0"});
  }
  const double extractXtv = BestProcess(fromXtv);
  std::vector<std::string> fromPlot = {cli, "extract", plot};
  for (const auto& item : telk::bench::SpreadRequest(builder.Channels(), 10).RequestItems) {
    fromPlot.insert(fromPlot.end(), {"--var", item.Name + ":" + item.CodeText});
  }
  // Each file's extraction against `cat` of that file: a file just written reads faster than
  // one written before it, whatever its kind.
  const double catPlot = telk::bench::CatSeconds(plot);
  const double extractPlot = BestProcess(fromPlot);
  const double catalogue = BestProcess({cli, "catalogue", xtv});
  std::printf("XTV file                 %7.1f MB, %d edits of %d channels\n",
              static_cast<double>(std::filesystem::file_size(xtv)) / 1e6, edits,
              builder.Channels());
  std::printf("cat                      %7.3f s\n", cat);
  std::printf("stats --all              %7.3f s  %5.2f x cat, peak %.1f MB\n", stats, stats / cat,
              peak);
  std::printf("extract 10, XTV          %7.3f s  %5.2f x cat\n", extractXtv, extractXtv / cat);
  std::printf(
      "extract 10, RSTPLT       %7.3f s  %5.2f x its cat (a restart-plot file of %.1f MB)\n",
      extractPlot, extractPlot / catPlot,
      static_cast<double>(std::filesystem::file_size(plot)) / 1e6);
  std::printf("catalogue                %7.3f s\n", catalogue);
  std::filesystem::remove(xtv);
  std::filesystem::remove(plot);
  return 0;
}
