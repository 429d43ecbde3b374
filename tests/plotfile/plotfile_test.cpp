/*
 * Exercises TPlotFile, the reader of restart-plot files. A file is opened with Open, then Scan
 * calls handlers for each variable list and plot record in file order. Problems tells what ended a
 * scan early, and Refresh with ResumeAt serves files that grow between scans. Files are assembled
 * by hand or with TPlotFileBuilder, written into a temporary directory and mostly read through
 * ScanFile, whose event strings are compared. The cases cover label spelling, restart blocks,
 * damaged lengths, values asked past a record's end, and files that change size while they are
 * read.
 */
#include "plotfile/plotfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "plotfilebuilder.h"
#include "scan.h"
#include "tempdir.h"

namespace telk {
namespace {

using test::Int32Bytes;
using test::NameEntry;
using test::Real32Bytes;
using test::ScanFile;
using test::TPlotFileBuilder;
using Events = std::vector<std::string>;

// The smallest file the reader accepts: one block of two variables, one plot record.
std::string ExampleFile() {
  // Each record is a 4-byte length, its payload, then the same length again. Records are separated
  // by 16 filler bytes, after 16 leading bytes the scan reports nothing about.
  std::string f(16, 'x');                                                                  // 0-15
  f += Int32Bytes(8) + std::string(8, 'h') + Int32Bytes(8);                                // 16-31
  f += std::string(16, 'u');                                                               // 32-47
  f += Int32Bytes(16) + "plotinf " + std::string(8, 'i') + Int32Bytes(16);                 // 48-71
  f += std::string(16, 'u');                                                               // 72-87
  f += Int32Bytes(24) + "plotalf " + NameEntry("time") + NameEntry("p") + Int32Bytes(24);  // 88-119
  f += std::string(16, 'u');  // 120-135
  // The plotnum payload holds one pair of words per variable, and the code is the second word of
  // each pair: 0 for "time" and 100010000 for "p", as the log below shows.
  f += Int32Bytes(24) + "plotnum " + Int32Bytes(0) + Int32Bytes(0) + Int32Bytes(0) +
       Int32Bytes(100010000) + Int32Bytes(24);  // 136-167
  f += std::string(16, 'u');                    // 168-183
  // The record's payload is the time followed by one value per variable. The scan reports its
  // position as 188, the offset of its label just past the length word at 184, and its length as
  // 16.
  f += Int32Bytes(16) + "plotrec " + Real32Bytes(0.5f) + Real32Bytes(7.25f) +
       Int32Bytes(16);  // 184-207
  return f;
}

class PlotFileTest : public testing::Test {
 protected:
  std::filesystem::path Write(const std::string& bytes) {
    const auto path = dir_ / ("f" + std::to_string(++count_));
    test::WriteBytes(path, bytes);
    return path;
  }
  test::TempDir dir_;
  int count_ = 0;
};

TEST_F(PlotFileTest, ExampleFileByteByByte) {
  const std::string bytes = ExampleFile();
  // 208 bytes in all: the last record ends the file with no filler after it.
  ASSERT_EQ(bytes.size(), 208u);
  const auto log = ScanFile(Write(bytes), {1});
  // Entry 1 is p, so the record event shows 7.25 after the time 0.5.
  EXPECT_EQ(log.events, (Events{"list 2 time:0 p:100010000", "rec 188 16 0.5 7.25"}));
  EXPECT_TRUE(log.problems.empty());
}

TEST_F(PlotFileTest, NamesCodesAndLabels) {
  TPlotFileBuilder b;
  b.Record("PLOTINF " + Int32Bytes(0) + Int32Bytes(3));  // capital plotinf counts
  // Names are 8-byte fields: one of spaces reads as an empty name, "q" loses its trailing spaces,
  // and "ab" is cut at the zero byte.
  b.Record("plotalf " + std::string(8, ' ') + std::string("q       ") +
           std::string("ab\0cdefg", 8));
  // Only the second word of each pair is a code, so -1, 7 and 0 are skipped and the codes read 5,
  // -6 and 2147483647.
  b.Record("plotnum " + Int32Bytes(-1) + Int32Bytes(5) + Int32Bytes(7) + Int32Bytes(-6) +
           Int32Bytes(0) + Int32Bytes(2147483647));
  b.Record("Plotrec " + Real32Bytes(9.0f));  // other labels only in small letters
  b.PlotRecord({1.0f, 2.0f, 3.0f});
  // Value(0) reads the time itself, so the record {1, 2, 3} logs its values as 1 2 3 after the
  // time 1.
  const auto log = ScanFile(Write(b.Bytes()), {0, 1, 2});
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[0], "list 3 :5 q:-6 ab:2147483647");
  EXPECT_EQ(log.events[1].substr(log.events[1].size() - 8), " 1 1 2 3");
}

TEST_F(PlotFileTest, BlocksRestartsAndRecordsInFileOrder) {
  TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 1}});
  b.PlotRecord({1.0f, 10.0f});
  b.RestartBlock(20);
  b.PlotRecord({2.0f, 20.0f});
  b.VariableList({{"time", 0}, {"p", 2}, {"t", 3}});
  b.RestartBlock(3);
  b.PlotRecord({3.0f, 30.0f, 300.0f});
  b.MutableBytes() += std::string(9, 'z');  // ends inside the bytes after the last record
  const auto log = ScanFile(Write(b.Bytes()), {1});
  Events times;
  // Each record event's position is cut off, leaving length, time and entry 1's value. The restart
  // blocks give no events, and the trailing partial bytes cause no problem.
  for (const auto& e : log.events)
    times.push_back(e.starts_with("rec") ? e.substr(e.find(' ', 4) + 1) : e);
  EXPECT_EQ(times, (Events{"list 2 time:0 p:1", "16 1 10", "16 2 20", "list 3 time:0 p:2 t:3",
                           "24 3 30"}));
  EXPECT_TRUE(log.problems.empty());
}

TEST_F(PlotFileTest, DamagedFilesEndTheScanAndSayWhy) {
  struct Case {
    const char* what;
    std::string bytes;
    Events events;
    bool problem;
  };
  std::vector<Case> cases;
  // A file too short for its first length, or whose first length runs past the end, counts as
  // holding nothing yet and reports no problem. A negative first length counts as damage.
  cases.push_back({"empty", "", {}, false});
  cases.push_back({"shorter than 20 bytes", std::string(19, '\0'), {}, false});
  cases.push_back(
      {"first length past the end", std::string(16, 'x') + Int32Bytes(1000), {}, false});
  cases.push_back({"negative first length",
                   std::string(16, 'x') + Int32Bytes(-50) + std::string(100, 'x'),
                   {},
                   true});
  {
    TPlotFileBuilder b;
    b.Record("plotinf " + Int32Bytes(0) + Int32Bytes(2));
    // A plotinf whose plotalf or plotnum is not there gives no list and reports a problem.
    cases.push_back({"plotinf without plotalf", b.Bytes(), {}, true});
    b.Record("plotalf " + NameEntry("time") + NameEntry("p"));
    cases.push_back({"plotinf without plotnum", b.Bytes(), {}, true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}});
    b.PlotRecord({1.0f});
    std::string& bytes = b.MutableBytes();
    // Four bytes before the label is the record's leading length word.
    bytes.replace(bytes.rfind("plotrec ") - 4, 4, Int32Bytes(-100));  // the record's length
    b.PlotRecord({2.0f});
    // After a negative record length both records are still logged, but a problem is reported.
    cases.push_back({"negative record length", b.Bytes(), {"list 1 time:0", "rec", "rec"}, true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}});
    b.RestartBlock(2);
    std::string& bytes = b.MutableBytes();
    bytes.replace(bytes.rfind("restart ") - 4, 4, Int32Bytes(-24));  // a length going backwards
    b.PlotRecord({2.0f});
    cases.push_back({"negative restart length", b.Bytes(), {"list 1 time:0", "rec"}, true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}});
    b.PlotRecord({1.0f});
    std::string& bytes = b.MutableBytes();
    bytes.replace(bytes.rfind("plotrec ") - 4, 4, Int32Bytes(0));  // a zero length
    b.PlotRecord({2.0f});
    // A zero length gives the same events as the negative one, but with no problem.
    cases.push_back({"zero record length", b.Bytes(), {"list 1 time:0", "rec", "rec"}, false});
  }
  {
    TPlotFileBuilder b;
    b.Record("plotinf " + Int32Bytes(0) + Int32Bytes(2));
    b.Record("plotalf " + NameEntry("time"));
    std::string bytes = b.Bytes();
    bytes.replace(bytes.size() - 16 - 4 - 4, 4,
                  Int32Bytes(1 << 30));  // plotalf length past the end
    cases.push_back({"plotalf past the end", bytes + "plotnum ", {}, true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"rhof", 208}, {"velf", 209}});
    const std::string whole = b.Bytes();
    const size_t codes = whole.rfind("plotnum ");
    // Cut inside the second code: only the codes wholly in the file are offered.
    cases.push_back({"cut inside plotnum",
                     whole.substr(0, codes + 8 + 8 + 8 + 6),
                     {"list 2 time:0 rhof:208"},
                     true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 1}});
    std::string bytes = b.Bytes();
    // A very large negative plotalf length still yields a list, with no entries, and the record
    // after it is read.
    bytes.replace(bytes.rfind("plotalf ") - 4, 4, Int32Bytes(-2000000000));
    b.MutableBytes() = bytes;
    b.PlotRecord({1.0f, 2.0f});
    cases.push_back({"negative plotalf length", b.Bytes(), {"list 0", "rec"}, true});
  }
  {
    TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 1}});
    b.PlotRecord({1.0f, 2.0f});
    b.PlotRecord({2.0f, 3.0f});
    const std::string bytes = b.Bytes();
    // The last record is still being written: it is no row.
    cases.push_back({"ends inside a record",
                     bytes.substr(0, bytes.rfind("plotrec ") + 10),
                     {"list 2 time:0 p:1", "rec"},
                     true});
  }
  for (const Case& c : cases) {
    // No entries are asked for, so each record event holds only position, length and time before
    // being folded to "rec".
    const auto log = ScanFile(Write(c.bytes), {});
    Events kinds;
    for (const auto& e : log.events) kinds.push_back(e.starts_with("rec") ? "rec" : e);
    EXPECT_EQ(kinds, c.events) << c.what;
    EXPECT_EQ(!log.problems.empty(), c.problem) << c.what;
  }
  // The last case, cut inside a record, is scanned again directly. Scan still returns true; there
  // is exactly one problem, and EndsInsideRecord flags it.
  TPlotFile cut;
  ASSERT_TRUE(cut.Open(Write(cases.back().bytes)));
  EXPECT_TRUE(cut.Scan({}));
  ASSERT_EQ(cut.Problems().size(), 1u);
  EXPECT_TRUE(cut.EndsInsideRecord());
  // The problem text must end with the fixed phrase the reader uses for a file still being
  // written.
  EXPECT_TRUE(cut.Problems()[0].ends_with("возможно, расчёт ещё идёт.")) << cut.Problems()[0];
}

TEST_F(PlotFileTest, ValuesPastTheEndReadAsNotANumber) {
  TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 1}});
  b.PlotRecord({1.0f, 5.0f});
  // 1 << 18 names an entry far past the two values the record holds. It reads NaN instead of
  // failing.
  const auto log = ScanFile(Write(b.Bytes()), {1, 1 << 18});
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_TRUE(log.events[1].ends_with(" 1 5 nan")) << log.events[1];
}

TEST_F(PlotFileTest, AFileThatGrowsOrShrinksWhileItIsRead) {
  TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 1}});
  for (int i = 0; i < 2000; ++i) b.PlotRecord({float(i), float(i * 2)});
  const auto path = Write(b.Bytes());
  const auto size = std::filesystem::file_size(path);

  for (const bool grow : {true, false}) {
    test::WriteBytes(path, b.Bytes());
    TPlotFile file;
    // The file of 2000 records is far larger than one 4096-byte chunk, so reading goes on from
    // disk after the change at record 100.
    file.SetChunkSize(4096);
    ASSERT_TRUE(file.Open(path));
    int records = 0;
    TScanHandlers handlers;
    handlers.OnPlotRecord = [&](const TPlotRecord& record) {
      if (++records == 100) {
        if (grow) {
          TPlotFileBuilder more;
          more.PlotRecord({1e6f, 0.0f});
          // substr(16) drops the builder's 16 leading bytes, so only the new record is appended.
          std::ofstream(path, std::ios::app | std::ios::binary) << more.Bytes().substr(16);
        } else {
          // After halving the file, values that read NaN are not compared, and the count of
          // records seen lands near half of 2000.
          std::filesystem::resize_file(path, size / 2);
        }
      }
      const float value = record.Value(1);
      if (!std::isnan(value)) {
        EXPECT_EQ(value, record.Time() * 2) << records;
      }
      return true;
    };
    EXPECT_TRUE(file.Scan(handlers));
    if (grow) {
      EXPECT_EQ(records, 2000);  // the scan covers the file as it was opened
    } else {
      EXPECT_LT(records, 1100);
      EXPECT_GT(records, 900);
    }
  }
}

TEST_F(PlotFileTest, AScanResumedWhereTheLastEndedMissesNoRecordWhereverTheFileWasCut) {
  TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 1}});
  b.PlotRecord({0.0f, 1.0f});
  // Each cut lies after the first whole record, so it falls in the restart block, in the second
  // list or inside one of the later records.
  const size_t firstRecordEnd = b.Bytes().size();
  b.RestartBlock(2);
  b.VariableList({{"time", 0}, {"p", 1}});
  for (int i = 1; i < 4; ++i) b.PlotRecord({float(i), float(i * 2)});
  const std::string& all = b.Bytes();
  const auto path = dir_ / "growing";

  // The calculation's writer stopped at every byte once: a record cut anywhere, even inside
  // its label, is read whole by the scan that follows the growth.
  for (size_t cut = firstRecordEnd; cut < all.size(); ++cut) {
    test::WriteBytes(path, all.substr(0, cut));
    TPlotFile file;
    ASSERT_TRUE(file.Open(path));
    std::vector<float> times;
    TScanHandlers handlers;
    handlers.OnPlotRecord = [&](const TPlotRecord& record) {
      times.push_back(record.Time());
      return true;
    };
    EXPECT_TRUE(file.Scan(handlers));
    std::ofstream(path, std::ios::app | std::ios::binary) << all.substr(cut);
    // Refresh must report the growth before the second Scan starts at ResumeAt. The times 0 to 3
    // then show no record lost or read twice.
    ASSERT_EQ(file.Refresh(), TFileWindow::Change::Grew);
    EXPECT_TRUE(file.Scan(handlers, file.ResumeAt()));
    EXPECT_EQ(times, (std::vector<float>{0, 1, 2, 3})) << "cut at " << cut;
  }
}

TEST_F(PlotFileTest, MissingFileDoesNotOpen) {
  TPlotFile file;
  // Both a path that does not exist and a directory fail to open.
  EXPECT_FALSE(file.Open(dir_ / "missing"));
  EXPECT_FALSE(file.Open(dir_.path()));
}

}  // namespace
}  // namespace telk
