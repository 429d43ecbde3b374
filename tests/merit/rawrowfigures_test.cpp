#include "merit/rawrowfigures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>

#include "merit/filefigures.h"
#include "merit/rowfigures.h"
#include "readrows.h"
#include "results/resultfiles.h"
#include "samefigures.h"
#include "tempdir.h"
#include "xtvfilebuilder.h"

namespace telk {
namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Every channel after the time, as `stats --all` asks for them, inside the window given.
TRequest EveryChannel(const test::TXtvFileBuilder& builder, float start, float end) {
  TRequest request;
  request.StartTime = start;
  request.EndTime = end;
  const std::vector<std::string> names = builder.ChannelNames();
  for (size_t k = 1; k < names.size(); ++k) {
    request.RequestItems.push_back(MakeQueryItem(names[k], "0", 1, 0));
  }
  return request;
}

// A long calculation's edits, as a file and as the rows a scan gives: time going forward in
// uneven steps, standing still now and then, going back at restarts (once below the window's
// start, so that rows inside a room are left out); values that repeat, pass through zero
// from both sides (negative zeros among them) and cross 0.5.
struct TMadeUpRun {
  std::string file;
  std::vector<std::pair<float, std::vector<float>>> rows;  // every edit's
};

TMadeUpRun MadeUpRun(const test::TXtvFileBuilder& builder, int32_t edits) {
  const size_t channels = static_cast<size_t>(builder.Channels()) - 1;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> step(0.0f, 0.02f);
  TMadeUpRun run;
  run.file = builder.Head(edits);
  float time = 0;
  for (int32_t e = 0; e < edits; ++e) {
    if (e == 1500) {
      time = 0.5f;  // a restart from before the window
    } else if (e % 997 == 996) {
      time -= 3.0f;
    } else if (e % 101 != 100) {
      time += step(random);
    }
    std::vector<float> values(channels);
    std::vector<double> written(channels);
    for (size_t k = 0; k < channels; ++k) {
      const float wave = std::sin(static_cast<float>(e) * 0.003f * static_cast<float>(k + 1));
      float value = std::round(wave * 8.0f) / 8.0f;
      if (value == 0 && k % 2 == 1) value = -0.0f;
      written[k] = value;
      values[k] = value + 0.0f;  // as a value is taken as it is
    }
    run.file += builder.Edit(time, written);
    run.rows.emplace_back(time, values);
  }
  run.file += test::TXtvFileBuilder::End();
  return run;
}

// The figures of every channel of an XTV file, its edits stepped where they lie in rooms
// that go round while the next are read, the columns shared out between the threads, are
// those of one history at a time, bit for bit — and so those of the rows a scan gives —
// whatever the threads, the rooms and the columns stepped at once.
TEST(RawRowFigures, AsOneHistoryAtATime) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 100);  // 203 channels: 832 bytes an edit
  const TMadeUpRun run = MadeUpRun(builder, 3000);
  const auto path = dir / "run.xtv";
  Write(path, run.file);
  const std::vector<double> cross = {0.5, -0.25, 0.125 + 1e-12};
  const float start = 1.0f, end = 1e6f;
  const TRequest request = EveryChannel(builder, start, end);

  const size_t channels = request.RequestItems.size();
  std::vector<THistoryStats> alone(channels, THistoryStats(cross, 0));
  for (const auto& [time, values] : run.rows) {
    if (!(time > start && time < end)) continue;
    for (size_t k = 0; k < channels; ++k) alone[k].Add(time, values[k]);
  }
  const test::TReadRows scan = test::ReadRows(path, request);
  const auto expectAsAlone = [&](const std::vector<std::optional<THistoryFigures>>& figures) {
    ASSERT_EQ(figures.size(), channels);
    for (size_t k = 0; k < channels; ++k) {
      ASSERT_TRUE(figures[k]) << k;
      ExpectSame(*figures[k], *alone[k].Figures(), k);
    }
  };
  for (const size_t atOnce : {8u, 4u}) {
    SCOPED_TRACE(std::to_string(atOnce) + " columns at once");
    LimitColumnsAtOnce(atOnce);
    // As the program reads it: the processors there are, rooms of a megabyte.
    const std::unique_ptr<TResultFile> fileOpened = OpenResultFile(path);
    TResultFile& file = *fileOpened;
    ASSERT_TRUE(file.Read(request)->RawRows()) << "the edits are read where they lie";
    const TFileFigures read = ReadFileFigures(file, request, cross, 0);
    expectAsAlone(read.figures);
    for (size_t k = 0; k < channels; ++k) EXPECT_TRUE(read.found[k]);
    // What the pass saw, as a scan sees it.
    EXPECT_EQ(read.result.records, scan.result.records);
    EXPECT_EQ(read.result.firstTime, scan.result.firstTime);
    EXPECT_EQ(read.result.lastTime, scan.result.lastTime);
    EXPECT_EQ(read.result.variableLists, 1);
    EXPECT_TRUE(read.result.completed);
    ASSERT_TRUE(read.lastCatalogue);
    EXPECT_EQ(read.lastCatalogue->size(), static_cast<size_t>(builder.Channels()));

    // One to four threads, each with a share of the columns (of whole eights, the last the
    // rest), through rooms of some 80 edits that go round many times.
    for (const size_t threads : {1u, 2u, 3u, 4u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      const std::unique_ptr<TResultFile> againOpened = OpenResultFile(path);
      TResultFile& again = *againOpened;
      const auto reading = again.Read(request);
      ASSERT_TRUE(reading->RawRows());
      expectAsAlone(ReadRawRowFigures(*reading, channels, cross, {}, {threads, 65536}));
      EXPECT_EQ(reading->Result().records, scan.result.records);
      EXPECT_TRUE(reading->Result().completed);
    }
  }
  LimitColumnsAtOnce(8);
}

// Items that are not channels one after another, or reals of 8 bytes, are read as rows:
// the same figures either way.
TEST(RawRowFigures, OnlyWhereTheValuesLieReady) {
  test::TempDir dir;
  const test::TXtvFileBuilder wide(8, 100);
  const auto path = dir / "wide.xtv";
  const TMadeUpRun run = MadeUpRun(wide, 700);
  Write(path, run.file);
  const std::unique_ptr<TResultFile> fileOpened = OpenResultFile(path);
  TResultFile& file = *fileOpened;
  const TRequest request = EveryChannel(wide, 1.0f, 1e6f);
  EXPECT_FALSE(file.Read(request)->RawRows());

  const test::TXtvFileBuilder narrow(4, 100);
  const auto narrowPath = dir / "narrow.xtv";
  Write(narrowPath, MadeUpRun(narrow, 700).file);
  const std::unique_ptr<TResultFile> narrowFileOpened = OpenResultFile(narrowPath);
  TResultFile& narrowFile = *narrowFileOpened;
  TRequest gaps = EveryChannel(narrow, 1.0f, 1e6f);
  gaps.RequestItems.erase(gaps.RequestItems.begin() + 5);
  EXPECT_FALSE(narrowFile.Read(gaps)->RawRows());
  TRequest scaled = EveryChannel(narrow, 1.0f, 1e6f);
  scaled.RequestItems[3] = MakeQueryItem(scaled.RequestItems[3].Name, "0", 2, 0);
  EXPECT_FALSE(narrowFile.Read(scaled)->RawRows());

  // Both kinds give the figures of the same rows (the values are singles either way).
  const TFileFigures fromWide = ReadFileFigures(file, request, {0.5}, 0);
  const TFileFigures fromNarrow = ReadFileFigures(narrowFile, request, {0.5}, 0);
  ASSERT_EQ(fromWide.figures.size(), fromNarrow.figures.size());
  for (size_t k = 0; k < fromWide.figures.size(); ++k) {
    ExpectSame(*fromNarrow.figures[k], *fromWide.figures[k], k);
  }
}

// A file cut inside an edit, or damaged among its edits, tells the same through the rooms as
// a scan, whichever thread reads the room: the complete edits and the problem, or the error
// naming the first damaged block in the file (not one a thread came to first).
TEST(RawRowFigures, CutAndDamagedFiles) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 100);
  const std::string whole = MadeUpRun(builder, 1500).file;
  const int64_t start = builder.DataStart(), length = builder.DataLength();
  const TRequest request = EveryChannel(builder, -INFINITY, INFINITY);
  const size_t columns = request.RequestItems.size();

  const auto cut = dir / "cut.xtv";
  Write(cut, whole.substr(0, static_cast<size_t>(start + 1200 * length + 7)));
  std::string damaged = whole;
  for (const int64_t edit : {900, 1300}) {
    damaged.replace(static_cast<size_t>(start + edit * length), 8, std::string("\0\0\0\4XXXX", 8));
  }
  const auto path = dir / "damaged.xtv";
  Write(path, damaged);
  const std::string scanFailure = test::ReadFailure(path, request);
  EXPECT_NE(
      scanFailure.find("на смещении " + std::to_string(start + 900 * length) + " блок «XXXX»"),
      std::string::npos)
      << scanFailure;

  for (const size_t threads : {0u, 1u, 2u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    const TRawRowSharing sharing{threads, threads == 0 ? size_t{1} << 20 : 65536};
    const std::unique_ptr<TResultFile> cutFileOpened = OpenResultFile(cut);
    TResultFile& cutFile = *cutFileOpened;
    const auto reading = cutFile.Read(request);
    ASSERT_TRUE(reading->RawRows());
    const auto figures = ReadRawRowFigures(*reading, columns, {}, {}, sharing);
    EXPECT_EQ(figures[0]->records, 1200);
    EXPECT_EQ(reading->Result().records, 1200);
    ASSERT_EQ(cutFile.Problems().size(), 1u);
    EXPECT_NE(cutFile.Problems()[0].find("кончается внутри записи DATA на смещении " +
                                         std::to_string(start + 1200 * length)),
              std::string::npos)
        << cutFile.Problems()[0];

    const std::unique_ptr<TResultFile> damagedFileOpened = OpenResultFile(path);
    TResultFile& damagedFile = *damagedFileOpened;
    const auto damagedReading = damagedFile.Read(request);
    ASSERT_TRUE(damagedReading->RawRows());
    std::string failure;
    try {
      ReadRawRowFigures(*damagedReading, columns, {}, {}, sharing);
    } catch (const Error& error) {
      failure = error.what();
    }
    EXPECT_EQ(failure, scanFailure);
  }
}

// A reading stopped by its progress takes no row: none is stepped, and it says it did not
// complete.
TEST(RawRowFigures, AStoppedReadingStepsNothing) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 100);
  const auto path = dir / "run.xtv";
  Write(path, MadeUpRun(builder, 1500).file);
  const TRequest request = EveryChannel(builder, -INFINITY, INFINITY);
  const std::unique_ptr<TResultFile> fileOpened = OpenResultFile(path);
  TResultFile& file = *fileOpened;
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  ASSERT_TRUE(reading->RawRows());
  const auto figures = ReadRawRowFigures(*reading, request.RequestItems.size(), {},
                                         [](int64_t, int64_t) { return false; });
  EXPECT_FALSE(reading->Result().completed);
  EXPECT_EQ(reading->Result().records, 0);
  for (const auto& column : figures) EXPECT_FALSE(column);
}

}  // namespace
}  // namespace telk
