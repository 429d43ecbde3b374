// Number texts of single-precision values, the bulk of a data table or data file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <random>
#include <vector>

#include "shell/numbertext.h"
#include "shell/shortestreal.h"

namespace {

// This machine's speed wanders (other guests share it): the fastest of the repetitions is
// the figure that compares from run to run.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

std::vector<float> Values() {
  std::mt19937 random(3);
  std::uniform_real_distribution<float> pressure(1e5f, 2e7f);
  std::vector<float> values(4096);
  for (float& v : values) v = pressure(random);
  return values;
}

void AppendSinglePrecision(benchmark::State& state) {
  const std::vector<float> values = Values();
  std::string text;
  size_t i = 0;
  for (auto _ : state) {
    text.clear();
    telk::AppendReal(text, values[i++ & 4095], '.');
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(AppendSinglePrecision);

// Texts of 4,096 values written one after another into a buffer, as the file writers do:
// the data file's 15-digit text, the CSV's shortest text, and the standard library's.
template <typename Write>
void WriteTexts(benchmark::State& state, Write write) {
  const std::vector<float> values = Values();
  std::vector<char> text(4096 * std::max(telk::kRealRoom, telk::kShortestReal32Room));
  for (auto _ : state) {
    char* out = text.data();
    for (const float v : values) out = write(out, v);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK_CAPTURE(WriteTexts, FifteenDigits,
                  [](char* out, float v) { return telk::WriteReal(out, v, '.'); })
    ->Repetitions(10)
    ->ComputeStatistics("fastest", Fastest);
BENCHMARK_CAPTURE(WriteTexts, Shortest, telk::WriteShortestReal32)
    ->Repetitions(10)
    ->ComputeStatistics("fastest", Fastest);
BENCHMARK_CAPTURE(WriteTexts, ToChars,
                  [](char* out, float v) {
                    return std::to_chars(out, out + telk::kShortestReal32Room, v).ptr;
                  })
    ->Repetitions(10)
    ->ComputeStatistics("fastest", Fastest);

void AppendDouble(benchmark::State& state) {
  std::string text;
  double v = 0.1;
  for (auto _ : state) {
    text.clear();
    telk::AppendReal(text, v, '.');
    v += 1.37;
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(AppendDouble);

}  // namespace

BENCHMARK_MAIN();
