// The figures of a restart-plot file's variables read where its records lie, piece by piece
// on several threads, against one history at a time fed the values the file was written with.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "../merit/samefigures.h"
#include "merit/filefigures.h"
#include "merit/historyfigures.h"
#include "merit/rawrowfigures.h"
#include "plotfile/plotresult.h"
#include "plotfilebuilder.h"
#include "readrows.h"
#include "tempdir.h"

namespace telk {
namespace {

// Variables "v 1" ... "v 12", and "x 1400", which only the second list holds, far into its
// records.
constexpr int kAsked = 13;

// A long run as a file and as each variable's history: two records before any list (nothing
// asked is in them); the first list; records with time going forward, standing and going back
// at a restart block; then a restart's list with the halves swapped, "v 3" and "v 7" dropped
// and `extra` variables "x" (records longer than the first list's, so that the values asked
// of some do not lie whole in a piece and are copied); its records; and, when `cut`, a last
// record that is not wholly written.
struct TLongRun {
  std::string bytes;
  std::vector<float> times;                 // every whole record's
  std::vector<std::vector<float>> history;  // per variable asked, per record (NaN: absent)
  size_t secondFrom = 0;                    // the first record of the second list
  size_t restartAt = 0;                     // the bytes before the restart block
};

// The value of variable `code` in a record at `time`, as a reader takes it.
float ValueOf(float time, int32_t code) {
  const float value =
      std::round(std::sin(time * 0.7f + static_cast<float>(code % 97)) * 16.0f) / 8.0f;
  return value + 0.0f;
}

TLongRun MakeLongRun(int extra, bool cut) {
  test::TPlotFileBuilder b;
  TLongRun run;
  run.history.resize(kAsked);
  const auto record = [&](float time, const test::TPlotFileBuilder::Variables& list) {
    std::vector<float> values = {time};
    std::vector<float> asked(kAsked, NAN);
    for (size_t j = 1; j < list.size(); ++j) {
      const float value = ValueOf(time, list[j].second);
      values.push_back(value == 0 && j % 2 == 0 ? -0.0f : value);
      if (list[j].first == "v") asked[static_cast<size_t>(list[j].second - 1)] = value;
      if (list[j] == std::pair<std::string, int32_t>{"x", 1400}) asked[12] = value;
    }
    b.PlotRecord(values);
    run.times.push_back(time);
    for (int k = 0; k < kAsked; ++k) run.history[static_cast<size_t>(k)].push_back(asked[k]);
  };
  const test::TPlotFileBuilder::Variables none = {{"time", 0}};
  record(0.0f, none);
  record(0.1f, none);

  test::TPlotFileBuilder::Variables first = {{"time", 0}};
  for (int k = 1; k <= 12; ++k) first.push_back({"v", k});
  b.VariableList(first);
  float time = 0.2f;
  for (int r = 0; r < 120; ++r) {
    record(time, first);
    if (r % 41 != 40) time += 0.125f;  // standing still now and then
  }
  run.restartAt = b.Bytes().size();
  b.RestartBlock(3);
  time -= 7.5f;  // the restart goes back in time

  test::TPlotFileBuilder::Variables second = {{"time", 0}};
  for (int k = 7; k <= 12; ++k) {
    if (k != 7) second.push_back({"v", k});
  }
  for (int k = 1; k <= 6; ++k) {
    if (k != 3) second.push_back({"v", k});
  }
  for (int x = 0; x < extra; ++x) second.push_back({"x", x});
  b.VariableList(second);
  run.secondFrom = run.times.size();
  for (int r = 0; r < 80; ++r, time += 0.25f) record(time, second);
  run.bytes = b.Bytes();
  if (cut) {
    const size_t whole = run.bytes.size();
    record(time, second);
    run.bytes = b.Bytes().substr(0, whole + 40);
    run.times.pop_back();
    for (auto& values : run.history) values.pop_back();
  }
  return run;
}

TRequest EveryAsked(TAbsent absent) {
  TRequest request;
  request.StartTime = 1.0f;  // leaves out the first records
  request.EndTime = 1e6f;
  request.Absent = absent;
  for (int k = 1; k <= 12; ++k) {
    request.RequestItems.push_back(MakeQueryItem("v", std::to_string(k), 1, 0));
  }
  request.RequestItems.push_back(MakeQueryItem("x", "1400", 1, 0));
  return request;
}

// Restarts, a list that drops and reorders variables part-way, records before any list,
// records that do not lie whole in a piece, a window and a cut last record: the figures are
// those of one history at a time, bit for bit, whatever the threads and the pieces; a
// variable a list does not hold reads the absent value asked for.
TEST(PlotFileRawFigures, AsOneHistoryAtATime) {
  test::TempDir dir;
  for (const bool cut : {false, true}) {
    const TLongRun run = MakeLongRun(1500, cut);
    const auto path = dir / (cut ? "cut.rstplt" : "run.rstplt");
    std::ofstream(path, std::ios::binary) << run.bytes;
    for (const TAbsent absent : {TAbsent::Zero, TAbsent::Nan}) {
      const TRequest request = EveryAsked(absent);
      const float absentValue = AbsentValue(absent);
      const std::vector<double> cross = {0.5, -1.25};
      std::vector<THistoryStats> alone(kAsked, THistoryStats(cross, 0));
      for (size_t r = 0; r < run.times.size(); ++r) {
        if (!(run.times[r] > request.StartTime)) continue;
        for (size_t k = 0; k < kAsked; ++k) {
          const float value = run.history[k][r];
          alone[k].Add(run.times[r], std::isnan(value) ? absentValue : value);
        }
      }
      // Pieces smaller than a record (every record's values copied), of a few records and of
      // the whole file.
      const std::pair<size_t, size_t> sharings[] = {{1, size_t{1} << 20}, {2, 300}, {3, 5000}};
      for (const auto& [threads, piece] : sharings) {
        SCOPED_TRACE((cut ? "cut, " : "") + std::to_string(threads) + " threads, pieces of " +
                     std::to_string(piece) + (absent == TAbsent::Nan ? ", absent NaN" : ""));
        TPlotResultFile file(path);
        const auto reading = file.Read(request);
        ASSERT_TRUE(reading->RawRows());
        const auto figures = ReadRawRowFigures(*reading, kAsked, cross, {}, {threads, piece});
        for (size_t k = 0; k < kAsked; ++k) {
          ASSERT_TRUE(figures[k]) << k;
          ExpectSame(*figures[k], *alone[k].Figures(), k);
        }
        const TExtractionResult& result = reading->Result();
        EXPECT_EQ(result.records, static_cast<int64_t>(run.times.size()));
        EXPECT_EQ(result.lastTime, run.times.back());
        EXPECT_EQ(result.variableLists, 2);
        EXPECT_TRUE(result.completed);
        EXPECT_EQ(file.EndsInsideRecord(), cut);
        EXPECT_EQ(file.Problems().size(), cut ? 1u : 0u);
      }
    }
  }
}

// A reading that adds the variables a later list holds: each joins the pass where its list
// comes, its figures those of a history of the absent value before it and its own values after,
// bit for bit, whatever the threads and the pieces: a piece that holds both lists' records; one
// that holds the whole file before any figure is begun; and a piece that begins at the restart,
// taken by a thread that has not yet stepped its columns through the piece before it (the
// columns are added and rearranged only after every thread has).
TEST(PlotFileRawFigures, VariablesALaterListAddsJoinThePass) {
  test::TempDir dir;
  const std::vector<double> cross = {0.5};
  for (const int extra : {1500, 20}) {
    const TLongRun run = MakeLongRun(extra, false);
    const auto path = dir / ("run" + std::to_string(extra) + ".rstplt");
    std::ofstream(path, std::ios::binary) << run.bytes;
    const std::vector<std::pair<size_t, size_t>> sharings =
        extra == 20
            ? std::vector<std::pair<size_t, size_t>>{{2, run.restartAt}}
            : std::vector<std::pair<size_t, size_t>>{{1, size_t{1} << 20}, {2, 300}, {3, 5000}};
    for (const TAbsent absent : {TAbsent::Zero, TAbsent::Nan}) {
      const TRequest request = EveryAsked(absent);
      const float absentValue = AbsentValue(absent);
      // The items asked, then the second list's x variables but "x 1400", which is asked.
      std::vector<THistoryStats> alone(kAsked, THistoryStats(cross, 0));
      std::vector<int32_t> codes;
      for (int32_t code = 0; code < extra; ++code) {
        if (code == 1400) continue;
        codes.push_back(code);
        alone.emplace_back(cross, 0);
      }
      for (size_t r = 0; r < run.times.size(); ++r) {
        if (!(run.times[r] > request.StartTime)) continue;
        for (size_t k = 0; k < kAsked; ++k) {
          const float value = run.history[k][r];
          alone[k].Add(run.times[r], std::isnan(value) ? absentValue : value);
        }
        for (size_t j = 0; j < codes.size(); ++j) {
          alone[kAsked + j].Add(run.times[r],
                                r < run.secondFrom ? absentValue : ValueOf(run.times[r], codes[j]));
        }
      }
      for (const auto& [threads, piece] : sharings) {
        SCOPED_TRACE(std::to_string(extra) + " added, " + std::to_string(threads) +
                     " threads, pieces of " + std::to_string(piece) +
                     (absent == TAbsent::Nan ? ", absent NaN" : ""));
        TPlotResultFile file(path);
        const auto reading = file.Read(request);
        ASSERT_TRUE(reading->AddListedItems(TNaming::NameAndCode));
        ASSERT_TRUE(reading->RawRows());
        const auto figures =
            ReadRawRowFigures(*reading, kAsked, cross, {}, {threads, piece}, absentValue);
        const std::vector<TQuerydata> added = reading->ItemsAdded();
        ASSERT_EQ(added.size(), codes.size());
        ASSERT_EQ(figures.size(), alone.size());
        for (size_t j = 0; j < codes.size(); ++j) {
          ASSERT_EQ(added[j].DisplayText, "x " + std::to_string(codes[j]));
        }
        for (size_t k = 0; k < alone.size(); ++k) {
          ASSERT_TRUE(figures[k]) << k;
          ExpectSame(*figures[k], *alone[k].Figures(), k);
        }
        EXPECT_EQ(reading->Result().itemFound.size(), alone.size());
      }
    }
  }
}

// The figures of a file read through the door take the rows where they lie for a request of
// variables taken as they are, and read the rows one by one for one with a multiplier: the same
// figures either way, and a reading stopped by its progress steps nothing.
TEST(PlotFileRawFigures, ScaledItemsAreReadAsRowsAndAStoppedReadingStepsNothing) {
  test::TempDir dir;
  const auto path = dir / "run.rstplt";
  std::ofstream(path, std::ios::binary) << MakeLongRun(20, false).bytes;
  TPlotResultFile file(path);
  const TRequest plain = EveryAsked(TAbsent::Zero);
  TRequest scaled = plain;
  scaled.RequestItems[4] = MakeQueryItem("v", "5", 1, 0.5f);
  EXPECT_TRUE(file.Read(plain)->RawRows());
  EXPECT_FALSE(file.Read(scaled)->RawRows());
  const TFileFigures raw = ReadFileFigures(file, plain, {0.5}, 0);
  const test::TReadRows rows = test::ReadRows(path, plain);
  std::vector<THistoryStats> alone(kAsked, THistoryStats({0.5}, 0));
  for (const auto& [time, values] : rows.rows) {
    for (size_t k = 0; k < kAsked; ++k) alone[k].Add(time, values[k]);
  }
  for (size_t k = 0; k < kAsked; ++k) ExpectSame(*raw.figures[k], *alone[k].Figures(), k);

  const auto stopped = file.Read(plain);
  ASSERT_TRUE(stopped->RawRows());
  const auto none = ReadRawRowFigures(*stopped, kAsked, {}, [](int64_t, int64_t) { return false; });
  EXPECT_FALSE(stopped->Result().completed);
  for (const auto& column : none) EXPECT_FALSE(column);
}

}  // namespace
}  // namespace telk
