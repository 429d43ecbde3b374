// The whole-plant layout as plants grow: `telk-cli model --all` as a whole process on
// made-up plants of 100, 300 and 999 components (lines, loops, branches) and on the
// shared typpwr.i with its heat structures. Prints, for each, the best of three runs'
// wall time, the process' peak memory, and the picture's crossings and connectors as the
// command reports them.
//   plant_layout_bench [SIZE ...]   (default: 100 300 999)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "plantgenerator.h"

namespace {

// The best of three runs of `telk-cli model`, and its report line (standard error).
void Time(const std::string& cli, const std::string& label, const std::string& deck, bool heat) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string model = dir + "/telk-plant-bench.model";
  const std::string report = dir + "/telk-plant-bench.report";
  // (Through a shell that becomes the command, so that its report, on standard error, is
  // kept and the peak memory is still its own.)
  const std::string line = "exec '" + cli + "' model --deck '" + deck + "' --all" +
                           (heat ? " --heat-structures" : "") + " -o '" + model + "' 2>&1";
  const std::vector<std::string> command = {"sh", "-c", line};
  double best = 1e9, peak = 0;
  for (int i = 0; i < 3; ++i) {
    const auto [seconds, megabytes] = telk::bench::RunProcess(command, report);
    best = std::min(best, seconds);
    peak = std::max(peak, megabytes);
  }
  std::ifstream in(report);
  std::string text, last;
  while (std::getline(in, text)) {
    if (!text.empty()) last = text;
  }
  std::printf("%-24s %8.3f s  %6.1f MB  %s\n", label.c_str(), best, peak, last.c_str());
  std::fflush(stdout);
  std::filesystem::remove(model);
  std::filesystem::remove(report);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string cli = telk::bench::CliBeside(argv[0]);
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::stoi(argv[i]));
  if (sizes.empty()) sizes = {100, 300, 999};
  const std::string deck = std::filesystem::temp_directory_path().string() + "/telk-plant.i";
  for (const char* shape : {"line", "loops", "branches"}) {
    for (const int size : sizes) {
      telk::WriteTextFile(deck, telk::test::SyntheticPlant(shape, size));
      Time(cli, std::string(shape) + " " + std::to_string(size), deck, false);
    }
  }
  std::filesystem::remove(deck);
  const std::filesystem::path typpwr = std::filesystem::path(TELK_SHARED_DIR) / "decks/typpwr.i";
  if (std::filesystem::exists(typpwr)) {
    Time(cli, "typpwr.i", typpwr.string(), false);
    Time(cli, "typpwr.i, heat structures", typpwr.string(), true);
  } else {
    std::printf("typpwr.i: no shared decks in %s\n", TELK_SHARED_DIR);
  }
  return 0;
}
