// Reading a large deck: the parse against merely reading its lines, at two sizes ten
// times apart. Run: build/bench/deck_bench
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include "deck/componenttable.h"
#include "deck/deckreader.h"
#include "deckgenerator.h"

namespace telk::bench {
namespace {

// The deck file of the given number of copies, written once per run.
std::filesystem::path DeckFile(int copies) {
  static std::map<int, std::filesystem::path> files;
  auto& path = files[copies];
  if (path.empty()) {
    path = std::filesystem::temp_directory_path() /
           ("telk-bench-deck-" + std::to_string(::getpid()) + "-" + std::to_string(copies) + ".i");
    WriteTextFile(path, RepeatDeck(BaseDeck(TELK_SHARED_DIR), copies));
  }
  return path;
}

void ReadLinesOnly(benchmark::State& state) {
  const auto path = DeckFile(static_cast<int>(state.range(0)));
  size_t lines = 0;
  for (auto _ : state) {
    const TextLines deck = ReadTextFile(path);
    lines = deck.size();
    benchmark::DoNotOptimize(deck.data());
  }
  state.counters["lines"] = static_cast<double>(lines);
}

void ReadAndParse(benchmark::State& state) {
  const auto path = DeckFile(static_cast<int>(state.range(0)));
  size_t components = 0;
  for (auto _ : state) {
    TDeck deck = ParseDeck(ReadTextFile(path));
    SortComponentTable(deck.ComponentTable);
    components = deck.Model.Components.size();
    benchmark::DoNotOptimize(deck.JunctionTable.data());
  }
  state.counters["components"] = static_cast<double>(components);
}

BENCHMARK(ReadLinesOnly)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndParse)->Arg(3)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace telk::bench

int main(int argc, char** argv) {
  // Keep freed memory in the heap: on these virtual machines a page fault costs more than
  // the parse, and both measurements should compare the code, not the allocator's mmaps.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (int copies : {3, 30}) std::filesystem::remove(telk::bench::DeckFile(copies));
  return 0;
}
