// Reading MELCOR and SPECTRA plot files against `cat` and `wc -w` of them.
//
//   build/bench/melcor_spectra_bench [PTF_MEGABYTES [SPECTRA_MEGABYTES [--keep]]]
//
// Writes a MELCOR plot file of about PTF_MEGABYTES (default 1,024) with 2,000 columns a row
// and the same data as a long run writes it (a restart half-way that plots another list: a
// second KEY block, every fifth column dropped), and a SPECTRA file of about
// SPECTRA_MEGABYTES (default 100) of 2,000 variables in fields of 12; then times, each the
// best of three whole processes:
//   cat PTF; telk-cli stats PTF --all (plain and long run), with its peak memory;
//   telk-cli extract of 10 variables; telk-cli catalogue of the file and of an eighth of it
//   (it reads only the head);
//   wc -w SPECTRA; telk-cli extract SPECTRA --all -o FILE, with its peak memory.
// --keep leaves the files in the temporary folder (telk-bench*.ptf, telk-bench.plt).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "ptffilebuilder.h"

using telk::bench::BestProcess;

namespace {

constexpr int kColumns = 2000;
constexpr int kKeys = 100;  // of 20 columns each

std::vector<telk::test::TPtfFileBuilder::Key> KeysOf(int keys, int dropEvery) {
  std::vector<telk::test::TPtfFileBuilder::Key> list;
  for (int k = 0; k < keys; ++k) {
    telk::test::TPtfFileBuilder::Key key{"CVH-Q" + std::to_string(k), "PA", {}};
    for (int c = 1; c <= kColumns / keys; ++c) {
      if (dropEvery == 0 || c % dropEvery != 0) key.indices.push_back(c);
    }
    list.push_back(std::move(key));
  }
  return list;
}

size_t ColumnsOf(const std::vector<telk::test::TPtfFileBuilder::Key>& keys) {
  size_t columns = 0;
  for (const auto& key : keys) columns += key.indices.size();
  return columns;
}

// The PTF file, written row by row (never whole in memory); `longRun`: a second KEY block
// half-way. Returns the rows.
int WritePtf(const std::string& path, double megabytes, bool longRun) {
  telk::test::TPtfFileBuilder ptf;
  ptf.Title("TELK BENCHMARK");
  const auto first = KeysOf(kKeys, 0), second = KeysOf(kKeys, 5);
  ptf.Keys(first);
  for (int v = 1; v <= 50; ++v)
    ptf.Text("CVH-VOLUME-NAME((" + std::to_string(v) + "))CV" + std::to_string(v));
  const int rows = static_cast<int>(megabytes * 1e6 / (36.0 + 4 * kColumns));
  std::ofstream out(path, std::ios::binary);
  std::vector<float> values;
  size_t columns = kColumns;
  for (int r = 0; r < rows; ++r) {
    if (longRun && r == rows / 2) {
      ptf.Keys(second);
      columns = ColumnsOf(second);
    }
    values.resize(columns);
    for (size_t c = 0; c < columns; ++c) values[c] = 1e5f + static_cast<float>(c) + 0.01f * r;
    ptf.Row(0.01f * static_cast<float>(r), 0.01f, 0.001f * r, r, values);
    if (ptf.Bytes().size() > (size_t{8} << 20)) out << ptf.Take();
  }
  out << ptf.Take();
  return rows;
}

// The SPECTRA file: the names, then blocks of 2,000 values in fields of 12.
int WriteSpectra(const std::string& path, double megabytes) {
  std::ofstream out(path, std::ios::binary);
  out << " NPLT  =   " << kColumns << "\n";
  out << "        1.  SL-000-Time-0000-s       \n";
  for (int v = 2; v <= kColumns; ++v) {
    char line[64];
    std::snprintf(line, sizeof line, "%9d.  CV-%03d-Pres-%04d-Pa\n", v, v / 100, v % 100);
    out << line;
  }
  const int blocks = static_cast<int>(megabytes * 1e6 / (kColumns * 12.0 + kColumns / 10 + 1));
  std::string block;
  for (int b = 0; b < blocks; ++b) {
    block = "\n";
    for (int v = 0; v < kColumns; ++v) {
      char field[16];
      const double value = v == 0 ? 0.01 * b : (v % 7 == 0 ? -1 : 1) * (1e5 + v + 0.5 * b);
      std::snprintf(field, sizeof field, "%12.5E", value);
      block += field;
      if (v % 10 == 9 || v == kColumns - 1) block += '\n';
    }
    out << block;
  }
  return blocks;
}

}  // namespace

int main(int argc, char** argv) {
  const double ptfMegabytes = argc > 1 ? std::stod(argv[1]) : 1024;
  const double spectraMegabytes = argc > 2 ? std::stod(argv[2]) : 100;
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string ptf = dir + "/telk-bench.ptf", longRun = dir + "/telk-bench-long.ptf";
  const std::string small = dir + "/telk-bench-small.ptf", spectra = dir + "/telk-bench.plt";
  const int rows = WritePtf(ptf, ptfMegabytes, false);
  WritePtf(longRun, ptfMegabytes, true);
  WritePtf(small, ptfMegabytes / 8, false);
  const int blocks = WriteSpectra(spectra, spectraMegabytes);

  const double catLong = telk::bench::CatSeconds(longRun);
  double peakLong = 0;
  const double statsLong = BestProcess({cli, "stats", longRun, "--all"}, &peakLong);
  const double cat = telk::bench::CatSeconds(ptf);
  double peak = 0;
  const double stats = BestProcess({cli, "stats", ptf, "--all"}, &peak);
  std::vector<std::string> extract = {cli, "extract", ptf};
  for (int k = 1; k <= 10; ++k) {
    extract.insert(extract.end(),
                   {"--var", "CVH-Q" + std::to_string(k * 9) + "." + std::to_string(1 + k % 20)});
  }
  const double extract10 = BestProcess(extract);
  const double catalogue = BestProcess({cli, "catalogue", ptf});
  const double catalogueSmall = BestProcess({cli, "catalogue", small});

  const double words = telk::bench::Best([&] {
    return telk::bench::RunProcess({"sh", "-c", "exec wc -w " + spectra}, "/dev/null").first;
  });
  double peakSpectra = 0;
  const std::string extracted = dir + "/telk-bench-plt.txt";
  const double extractAll =
      BestProcess({cli, "extract", spectra, "--all", "-o", extracted}, &peakSpectra);

  std::printf("MELCOR file              %7.1f MB, %d rows of %d columns\n",
              static_cast<double>(std::filesystem::file_size(ptf)) / 1e6, rows, kColumns);
  std::printf("cat                      %7.3f s\n", cat);
  std::printf("stats --all              %7.3f s  %5.2f x cat, peak %.1f MB\n", stats, stats / cat,
              peak);
  std::printf("stats --all, long run    %7.3f s  %5.2f x its cat, peak %.1f MB\n", statsLong,
              statsLong / catLong, peakLong);
  std::printf("extract 10               %7.3f s  %5.2f x cat\n", extract10, extract10 / cat);
  std::printf("catalogue                %7.3f s (of an eighth of the file: %.3f s)\n", catalogue,
              catalogueSmall);
  std::printf("SPECTRA file             %7.1f MB, %d blocks of %d values\n",
              static_cast<double>(std::filesystem::file_size(spectra)) / 1e6, blocks, kColumns);
  std::printf("wc -w                    %7.3f s\n", words);
  std::printf("extract --all            %7.3f s  %5.2f x wc -w, peak %.1f MB\n", extractAll,
              extractAll / words, peakSpectra);
  if (argc > 3 && std::string(argv[3]) == "--keep") return 0;
  for (const std::string& path : {ptf, longRun, small, spectra, extracted}) {
    std::filesystem::remove(path);
  }
  return 0;
}
