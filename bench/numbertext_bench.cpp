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

// The same texts written straight into a buffer, as the data file's writer does.
void WriteSinglePrecision(benchmark::State& state) {
  const std::vector<float> values = Values();
  std::vector<char> text(4096 * telk::kRealRoom);
  for (auto _ : state) {
    char* out = text.data();
    for (const float v : values) out = telk::WriteReal(out, v, '.');
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(WriteSinglePrecision)->Repetitions(10)->ComputeStatistics("fastest", Fastest);

// The shortest texts of the CSV writer, against the standard library's.
void WriteShortestSinglePrecision(benchmark::State& state) {
  const std::vector<float> values = Values();
  std::vector<char> text(4096 * telk::kShortestReal32Room);
  for (auto _ : state) {
    char* out = text.data();
    for (const float v : values) out = telk::WriteShortestReal32(out, v);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(WriteShortestSinglePrecision)->Repetitions(10)->ComputeStatistics("fastest", Fastest);

void ToCharsSinglePrecision(benchmark::State& state) {
  const std::vector<float> values = Values();
  std::vector<char> text(4096 * telk::kShortestReal32Room);
  for (auto _ : state) {
    char* out = text.data();
    for (const float v : values) out = std::to_chars(out, out + telk::kShortestReal32Room, v).ptr;
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(ToCharsSinglePrecision)->Repetitions(10)->ComputeStatistics("fastest", Fastest);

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
