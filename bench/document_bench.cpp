// The program's data table on a large restart-plot file, against `cat` of the same file.
//
//   build/bench/document_bench [FILE [VARIABLES [RECORDS]]]
//
// Uses (or writes) the file of plotfile_bench, then for 10 and 1,000 variables, each in a
// process of its own so that its peak memory is its own, the best of three:
//   fill      FillDataTable, the window's fill, over all records
//   fit       fitting the grid's columns to the cells in view, as the window does after it
//   transfer  the data rows to the animation table
//   chart     one column's curve, reduced to 1,000 pixel columns
//   scroll    painting the grid's visible cells after a scroll step (mean of 40 steps)
//   save      the data file, against telk-cli extract to the same format
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "document/datafill.h"
#include "preview/curve.h"
#include "request/requestfile.h"
#include "results/resultfiles.h"
#include "table/datatablefile.h"
#include "ui/stringgrid.h"

namespace {

using telk::bench::Best;
using telk::bench::Clock;
using telk::bench::Seconds;

struct Figures {
  double fill = 0, fit = 0, transfer = 0, chart = 0, scroll = 0, save = 0, peakMb = 0;
  double rows = 0;
};

// One run, in this (forked) process.
Figures Measure(const std::string& path, const telk::TRequest& asked, const std::string& saveTo) {
  Figures f;
  telk::TRequest request = asked;
  telk::TDataTable table;
  auto start = Clock::now();
  telk::FillDataTable(*telk::OpenResultFile(path), request, '.', table);
  f.fill = Seconds(start);
  f.rows = static_cast<double>(table.DataRows());

  int argc = 1;
  char name[] = "document_bench";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  telk::TStringGrid grid;
  grid.resize(1200, 800);
  grid.show();
  QApplication::processEvents();
  start = Clock::now();
  grid.ShowTable(&table, 2);
  grid.FitColumnsToContents();
  f.fit = Seconds(start);
  QApplication::processEvents();
  const int steps = 40;
  start = Clock::now();
  for (int i = 0; i < steps; ++i) {
    QScrollBar* bar = i % 4 == 3 ? grid.horizontalScrollBar() : grid.verticalScrollBar();
    bar->setValue(bar->value() + bar->pageStep());
    grid.viewport()->repaint();
  }
  f.scroll = Seconds(start) / steps;

  start = Clock::now();
  const telk::TDataTable animation = table.DataRowsOnly();
  f.transfer = Seconds(start);
  start = Clock::now();
  const telk::TCurve curve = telk::ReadCurve(table, table.ColumnCount() / 2);
  const auto kept = telk::ReduceToPixelColumns(curve.x, curve.y, curve.xMin, curve.xMax, 1000);
  f.chart = Seconds(start);
  if (kept.empty() || animation.DataRows() != table.DataRows()) std::printf("nothing drawn!\n");

  start = Clock::now();
  telk::WriteDataFile(saveTo, table);
  f.save = Seconds(start);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  f.peakMb = usage.ru_maxrss / 1024.0;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const telk::bench::TBigFile big = telk::bench::BigFileFromArguments(argc, argv);
  const std::string& path = big.path;
  const int variables = big.variables;
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const double cat = telk::bench::CatSeconds(path);
  std::printf("cat %.3f s\n", cat);

  const std::string dir = std::filesystem::temp_directory_path().string();
  const std::string saveTo = dir + "/telk-bench-save.txt";
  for (const int count : {10, 1000}) {
    const telk::TRequest request = telk::bench::SpreadRequest(variables, count);
    Figures best;
    best.fill = best.fit = best.transfer = best.chart = best.scroll = best.save = 1e9;
    for (int run = 0; run < 3; ++run) {
      const Figures f =
          telk::bench::MeasureInChild<Figures>([&] { return Measure(path, request, saveTo); });
      best.fill = std::min(best.fill, f.fill);
      best.fit = std::min(best.fit, f.fit);
      best.transfer = std::min(best.transfer, f.transfer);
      best.chart = std::min(best.chart, f.chart);
      best.scroll = std::min(best.scroll, f.scroll);
      best.save = std::min(best.save, f.save);
      best.peakMb = std::max(best.peakMb, f.peakMb);
      best.rows = f.rows;
    }
    const double saved = std::filesystem::file_size(saveTo) / 1e6;
    std::filesystem::remove(saveTo);

    const std::string requestPath = dir + "/telk-bench-request.i";
    telk::WriteTextFile(requestPath, telk::RequestFileLines(request, '.'));
    const double extract = Best([&] {
      return telk::bench::RunProcess(
                 {cli, "extract", path, "--request", requestPath, "--start", "-1", "-o", saveTo},
                 "")
          .first;
    });
    std::filesystem::remove(requestPath);
    std::filesystem::remove(saveTo);

    std::printf("%4d variables x %.0f rows\n", count, best.rows);
    std::printf("  fill      %8.3f s   %5.2f x cat, peak %.0f MB\n", best.fill, best.fill / cat,
                best.peakMb);
    std::printf("  fit       %8.2f ms\n", best.fit * 1e3);
    std::printf("  transfer  %8.4f ms\n", best.transfer * 1e3);
    std::printf("  chart     %8.2f ms\n", best.chart * 1e3);
    std::printf("  scroll    %8.2f ms per step\n", best.scroll * 1e3);
    std::printf("  save      %8.3f s   %.0f MB/s (telk-cli extract: %.3f s, %.0f MB/s)\n",
                best.save, saved / best.save, extract, saved / extract);
  }
  if (big.temporary) std::filesystem::remove(path);
  return 0;
}
