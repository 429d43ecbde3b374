// Following a growing restart-plot file: what one appended record costs.
//
//   build/bench/follow_bench [FILE|- [VARIABLES [RECORDS]]]
//
// Fills the data table from the large benchmark file (written afresh for "-" or no FILE,
// and removed at the end; a given FILE is copied, never changed), then:
//   idle     a refresh of the file that has not grown (mean of 1,000)
//   work     the refresh that reads one appended record into the table (best of 20)
//   wall     from the append to the row in the table, with the window's watcher and
//            one-second timer on an event loop, and with the timer alone (worst of 5,
//            appends at odd moments)
#include <QCoreApplication>
#include <QFileSystemWatcher>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "benchfiles.h"
#include "document/datafill.h"
#include "plotfilebuilder.h"

namespace {

using telk::bench::Clock;
using telk::bench::Seconds;

// The bytes of one more record of `variables` values at `time`, as the code appends it.
std::string OneRecord(int variables, float time) {
  telk::test::TPlotFileBuilder b;
  const size_t before = b.Bytes().size();
  std::vector<float> values(static_cast<size_t>(variables), 1.5e5f);
  values[0] = time;
  b.PlotRecord(values);
  return b.Bytes().substr(before);
}

void Append(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string dir = std::filesystem::temp_directory_path().string();
  const int variables = argc > 2 ? std::stoi(argv[2]) : 5000;
  const int records = argc > 3 ? std::stoi(argv[3]) : 100000;
  const std::string path = dir + "/telk-bench-follow";
  if (argc > 1 && std::string(argv[1]) != "-") {
    std::filesystem::copy_file(argv[1], path, std::filesystem::copy_options::overwrite_existing);
  } else {
    std::printf("writing %s (%d variables, %d records)...\n", path.c_str(), variables, records);
    telk::bench::WritePlotFile(path, variables, records);
  }
  std::printf("file: %.2f GB\n", std::filesystem::file_size(path) / 1e9);

  for (const int count : {10, 1000}) {
    telk::TFollowedFill follow(path, telk::bench::SpreadRequest(variables, count), '.');
    telk::TDataTable table;
    auto start = Clock::now();
    follow.Fill(table);
    std::printf("%4d variables: fill of %zu rows %.3f s\n", count, table.DataRows(),
                Seconds(start));

    start = Clock::now();
    for (int i = 0; i < 1000; ++i) follow.Refresh(table);
    std::printf("  idle  %8.4f ms per refresh\n", Seconds(start));  // 1,000 refreshes: s = ms

    float time = static_cast<float>(records) * 0.01f;  // after the last record
    double work = 1e9;
    for (int i = 0; i < 20; ++i) {
      Append(path, OneRecord(variables, time += 0.01f));
      start = Clock::now();
      if (follow.Refresh(table) != telk::TFollowedFill::TRefresh::Appended) {
        std::printf("  the record did not come\n");
      }
      work = std::min(work, Seconds(start));
    }
    std::printf("  work  %8.3f ms per appended record\n", work * 1e3);

    // The window's way: a watcher that reports at once where it can, and a timer that looks
    // every second where the watcher is blind (network drives: the timer alone).
    for (const bool watching : {true, false}) {
      QFileSystemWatcher watcher;
      if (watching) watcher.addPath(QString::fromStdString(path));
      QTimer timer;
      timer.start(1000);
      std::optional<Clock::time_point> unseenSince;  // the first append not in the table
      double worst = 0;
      int seen = 0;
      const auto look = [&] {
        if (follow.Refresh(table) != telk::TFollowedFill::TRefresh::Appended) return;
        worst = std::max(worst, Seconds(*unseenSince));
        unseenSince.reset();
        if (++seen == 5) application.quit();
      };
      QObject::connect(&watcher, &QFileSystemWatcher::fileChanged, look);
      QObject::connect(&timer, &QTimer::timeout, look);
      std::mt19937 random(7);
      QTimer writer;
      writer.setSingleShot(true);
      const auto appendLater = [&] {
        writer.start(std::uniform_int_distribution<int>(100, 1900)(random));
      };
      QObject::connect(&writer, &QTimer::timeout, [&] {
        if (!unseenSince) unseenSince = Clock::now();
        Append(path, OneRecord(variables, time += 0.01f));
        appendLater();
      });
      appendLater();
      application.exec();
      std::printf("  wall  %8.3f ms at worst from the append to the row (%s)\n", worst * 1e3,
                  watching ? "watcher and timer" : "timer alone");
    }
  }
  std::filesystem::remove(path);
  return 0;
}
