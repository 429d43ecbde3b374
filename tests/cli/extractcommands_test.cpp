/*
 * Tests the catalogue and extract commands on a small plot file that the fixture builds: three
 * records of four variables, with "p" under two codes (20 and 10), and a request file with CRLF
 * line ends. Each test runs a command through Invoke, which captures the exit code and both
 * streams, and then compares the written file byte for byte. The follow tests run extract on a
 * worker thread while the main thread grows or replaces the input, so sleeps set the order between
 * the two sides. Error cases check a nonzero code, a message, and that no output file appears.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "cli/commandtable.h"
#include "plotfilebuilder.h"
#include "shell/numbertext.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

// Holds what one command run gave: its exit code and all the text it wrote to stdout and stderr.
struct Result {
  int code;
  std::string out;
  std::string err;
};

// Each call gets fresh string streams, so a result holds only that call's output; the command
// pointer is dereferenced and must not be null.
Result Invoke(const TCommand* command, const Arguments& args) {
  std::ostringstream out, err;
  const int code = RunCommand(*command, args, out, err);
  return {code, out.str(), err.str()};
}

class PlotCommandsTest : public testing::Test {
 protected:
  // Records are time, then the values in variable-list order: at time 0.5, p 20 is 1.5, tempf 10
  // is 300 and p 10 is 3.5, so the two "p" columns can be told apart.
  void SetUp() override {
    test::TPlotFileBuilder b;
    b.VariableList({{"time", 0}, {"p", 20}, {"tempf", 10}, {"p", 10}});
    b.PlotRecord({0.0f, 1.0f, 2.0f, 3.0f});
    b.PlotRecord({0.5f, 1.5f, 300.0f, 3.5f});
    b.PlotRecord({1.0f, 2.5f, 301.0f, 4.5f});
    test::WriteBytes(dir_ / "rstplt", b.Bytes());
    // The request asks for p 10 and then tempf 10, and the line after each request changes its
    // values: the p 10 value 3.5 at time 0.5 comes out as 2.75, while tempf keeps 300.
    test::WriteBytes(dir_ / "request.i",
                     "= strip problem\r\n*  0   99999   1.0 0\r\n100 strip fmtout\r\n103 0\r\n"
                     "1001  p 10 * \r\n* 2   1\r\n1002  tempf 10 * \r\n* 1   0\r\n.\r\n");
  }
  // Returns the full path of a file inside the fixture's temporary directory.
  std::string Path(const char* name) { return (dir_ / name).string(); }
  test::TempDir dir_;
};

// Each name is listed once, with all its codes in the order the file holds them, so "p" shows "20
// 10"; a missing file gives a nonzero code.
TEST_F(PlotCommandsTest, CatalogueListsNamesWithCodesInFileOrder) {
  const Result r = Invoke(&kCatalogueCommand, {Path("rstplt")});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "time\t0\np\t20 10\ntempf\t10\n");
  EXPECT_NE(Invoke(&kCatalogueCommand, {Path("missing")}).code, 0);
}

// --describe adds a description and an SI unit to each line, separated by tabs.
TEST_F(PlotCommandsTest, CatalogueDescribesEachName) {
  const Result r = Invoke(&kCatalogueCommand, {Path("rstplt"), "--describe"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "time\t0\tвремя\ts\n"
            "p\t20 10\tдавление в объёме\tPa\n"
            "tempf\t10\tтемпература жидкости в объёме\tK\n");
}

// --units converts the values from SI and names each unit in the CSV header; a variable with
// its own coefficients stays as the user asked; without --units nothing changes.
TEST_F(PlotCommandsTest, ExtractInTheChosenUnits) {
  struct Case {
    const char* system;
    const char* csv;
  };
  // Worked numbers: tempf 10 = 2 K at time 0 gives 2 − 273.15 = −271.15 °C and 2 × 1.8 − 459.67 =
  // −456.07 °F; p 10 = 3 Pa gives 3e-05 bar; p 20 has its own divisor 2, so 1 becomes 0.5 and its
  // header gets no unit.
  const Case cases[] = {
      {"engineering",
       "time [s],tempf 10 [°C],p 10 [bar],p 20\n0,-271.15,3e-05,0.5\n0.5,26.85,3.5e-05,0.75\n"},
      {"british",
       "time [s],tempf 10 [°F],p 10 [psia],p 20\n0,-456.07,0.0004351132,0.5\n"
       "0.5,80.33,0.0005076321,0.75\n"},
      {"si", "time [s],tempf 10 [K],p 10 [Pa],p 20\n0,2,3,0.5\n0.5,300,3.5,0.75\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.system);
    // --start -1 keeps the record at time 0 and --end 0.7 drops the one at time 1, so each CSV has
    // two rows; the columns follow the --var order, not the file order.
    const Result r =
        Invoke(&kExtractCommand,
               {Path("rstplt"), "--var", "tempf:10", "--var", "p:10", "--var", "p:20:2", "--csv",
                "--start", "-1", "--end", "0.7", "--units", c.system, "-o", Path("units.csv")});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(test::ReadBytes(dir_ / "units.csv"), c.csv);
  }
  // An unknown system is a usage error (code 2), and its message lists the accepted names.
  const Result r = Invoke(&kExtractCommand, {Path("rstplt"), "--var", "p:10", "--units", "cgs"});
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("si, british или engineering"), std::string::npos) << r.err;
}

// An XTV file's channels are shown in the units by the unit each one's definition gives (a
// pressure "pa", a temperature "k"); a unit the program does not convert keeps its label.
TEST_F(PlotCommandsTest, ExtractAnXtvFileInTheChosenUnits) {
  const auto path = std::filesystem::path(TELK_SHARED_DIR) / "xtv" / "test_input.xtv";
  // The test is skipped, not failed, when the shared XTV file is absent.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared XTV file";
  // "tln-10A01:0" uses the older name:code form, and massE's unit is not converted, so its label
  // passes through as written.
  const Result r =
      Invoke(&kExtractCommand, {path.string(), "--var", "pn-10A01", "--var", "tln-10A01:0", "--var",
                                "massE", "--csv", "--units", "engineering", "-o", Path("xtv.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  // A channel is named by its name alone, also when written the old way with its code 0.
  EXPECT_EQ(test::ReadBytes(dir_ / "xtv.csv"),
            "time [s],pn-10A01 [bar],tln-10A01 [°C],massE [%-kg/kg]\n"
            "0,1,99.60592,0\n1.0147786,1.0054767,99.14718,-3.8721194e-07\n");
}

// --expr adds channels worked out from the columns (a later one may use an earlier one); a
// wrong expression names its place and nothing is written.
TEST_F(PlotCommandsTest, ExtractWithDerivedChannels) {
  // Worked numbers: rise=ddt(tempf 10) is (300−2)/0.5 = 596 at time 0, (301−2)/1 = 299 at 0.5 and
  // (301−300)/0.5 = 2 at 1; twice = 2 × 596 + 3 = 1195 shows that sum(p *) adds only the extracted
  // p 10, not p 20 from the file.
  Result r =
      Invoke(&kExtractCommand, {Path("rstplt"), "--var", "tempf:10", "--var", "p:10", "--csv",
                                "--start", "-1", "--expr", "rise=ddt(tempf 10)", "--expr",
                                "twice=2 * rise + sum(p *)", "-o", Path("derived.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir_ / "derived.csv"),
            "time,tempf 10,p 10,rise,twice\n"
            "0,2,3,596,1195\n"
            "0.5,300,3.5,299,601.5\n"
            "1,301,4.5,2,8.5\n");

  struct Case {
    std::vector<std::string> options;
    const char* message;
  };
  // "p 20" is unknown because it is not among the selected columns; position 14 counts from the
  // start of the whole argument, "x=" included, so p is its 14th character.
  const Case cases[] = {
      {{"--expr", "x=tempf 10 + p 20"}, "--expr x: позиция 14: неизвестная переменная «p 20»"},
      {{"--expr", "tempf 10 * 2"}, "Нужно ИМЯ = ВЫРАЖЕНИЕ"},
      {{"--expr", "2x=tempf 10"}, "Нужно ИМЯ = ВЫРАЖЕНИЕ"},
      {{"--expr", "x=tempf 10", "--follow"}, "--expr не работает с --follow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Every case writes to bad.csv, which must not exist after the failure.
    std::vector<std::string> args = {Path("rstplt"), "--var", "tempf:10", "-o", Path("bad.csv")};
    args.insert(args.end(), c.options.begin(), c.options.end());
    r = Invoke(&kExtractCommand, args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.csv"));
  }
}

TEST_F(PlotCommandsTest, ExtractWritesTheDataFileAndCsv) {
  // Without --start the record at time 0 is left out, so the data file has only the rows at 0.5
  // and 1, each with two leading spaces and CRLF.
  Result r = Invoke(&kExtractCommand,
                    {Path("rstplt"), "--request", Path("request.i"), "-o", Path("data.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir_ / "data.txt"), "  0.5  2.75  300\r\n  1  3.25  301\r\n");

  r = Invoke(&kExtractCommand, {Path("rstplt"), "--request", Path("request.i"), "--csv", "--start",
                                "-1", "--end", "0.7", "-o", Path("data.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  // In the CSV the columns follow the request order (p 10, then tempf 10), and --start -1 brings
  // back the time-0 row, with p 10 at 3 shown as 2.5.
  EXPECT_EQ(test::ReadBytes(dir_ / "data.csv"), "time,p 10,tempf 10\n0,2.5,2\n0.5,2.75,300\n");
}

// A comma in a name makes the field quoted, and a quote is doubled; floats are written with the
// fewest digits that give the same float back, e.g. 1/3 as 0.33333334 and 1e20 as 1e+20.
TEST_F(PlotCommandsTest, CsvQuotesFieldsAndWritesShortestValues) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p,x", 10}, {"q\"y", 10}});
  b.PlotRecord({0.1f, 1e20f, 1.0f / 3.0f});
  test::WriteBytes(dir_ / "odd", b.Bytes());
  // This request uses LF line ends and has no "*" lines after its entries.
  test::WriteBytes(dir_ / "odd.i",
                   "=\n*  0   99999   1.0 0\n1001  p,x 10\n1002 q\"y 10\n"
                   "1003 voidg 5\n1004 p 99\n");
  const Result r = Invoke(
      &kExtractCommand, {Path("odd"), "--request", Path("odd.i"), "--csv", "-o", Path("odd.csv")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir_ / "odd.csv"),
            "time,\"p,x 10\",\"q\"\"y 10\",voidg 5,p 99\n0.1,1e+20,0.33333334,0,0\n");
  // Each variable that is not in the file: one warning, and its column of zeros.
  EXPECT_EQ(r.err, "telk-cli extract: переменной voidg 5 нет в файле " + Path("odd") +
                       ": её столбец - нули\n"
                       "telk-cli extract: переменной p 99 нет в файле " +
                       Path("odd") + ": её столбец - нули\n");
}

// 5000 records check that rows keep their order over a long run; the expected text uses FormatReal
// with '.', the same number form the data file uses.
TEST_F(PlotCommandsTest, ManyRowsComeOutInOrder) {
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}, {"tempf", 10}});
  std::string expected;
  for (int r = 1; r <= 5000; ++r) {
    const float time = static_cast<float>(r) * 0.001f;
    b.PlotRecord({time, static_cast<float>(r) * 3.5f, 1.0f / static_cast<float>(r)});
    expected += "  " + FormatReal(time, '.') + "  " +
                FormatReal(static_cast<float>(r) * 3.5f, '.') + "  " +
                FormatReal(1.0f / static_cast<float>(r), '.') + "\r\n";
  }
  test::WriteBytes(dir_ / "long", b.Bytes());
  // Each "* 1 0" line leaves values as they are, since the expected rows hold the raw values.
  test::WriteBytes(
      dir_ / "two.i",
      "=\r\n*  0   99999   1.0 0\r\n1001  p 10\r\n* 1 0\r\n1002  tempf 10\r\n* 1 0\r\n");
  const Result r =
      Invoke(&kExtractCommand, {Path("long"), "--request", Path("two.i"), "-o", Path("long.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::ReadBytes(dir_ / "long.txt"), expected);
}

TEST_F(PlotCommandsTest, ExtractErrorsWriteNothing) {
  // Cases: missing plot file, missing request, a plot file given as the request, a bad --end, no
  // variables chosen, and --request with no value.
  const std::vector<Arguments> failing = {
      {Path("missing"), "--request", Path("request.i"), "-o", Path("out")},
      {Path("rstplt"), "--request", Path("missing"), "-o", Path("out")},
      {Path("rstplt"), "--request", Path("rstplt"), "-o", Path("out")},
      {Path("rstplt"), "--request", Path("request.i"), "--end", "abc", "-o", Path("out")},
      {Path("rstplt"), "-o", Path("out")},
      {Path("rstplt"), "--request"},
  };
  for (const Arguments& args : failing) {
    const Result r = Invoke(&kExtractCommand, args);
    EXPECT_NE(r.code, 0) << args[0];
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "out"));
  }
}

// Appends bytes to a file as a running calculation does: the file is never shorter.
void AppendBytes(const std::filesystem::path& path, std::string_view bytes) {
  // The temporary stream opens in append mode, so the existing bytes stay, and it closes at the
  // end of the statement, so the bytes are in the file before the caller's next step.
  std::ofstream(path, std::ios::binary | std::ios::app)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(PlotCommandsTest, FollowWritesRecordsAsTheyComeWhole) {
  const std::string all = test::ReadBytes(dir_ / "rstplt");
  test::TPlotFileBuilder first;
  first.VariableList({{"time", 0}, {"p", 20}, {"tempf", 10}, {"p", 10}});
  first.PlotRecord({0.0f, 1.0f, 2.0f, 3.0f});
  // start is the size of the header plus the first record, so the file first holds exactly one
  // whole record.
  const size_t start = first.Bytes().size();
  test::WriteBytes(dir_ / "running", std::string_view(all).substr(0, start));

  Result r;
  // The worker runs extract with --follow; the join below expects it to return once the file has
  // stopped growing, and --idle 0.8 keeps that wait short.
  std::thread follower([&] {
    r = Invoke(&kExtractCommand, {Path("running"), "--request", Path("request.i"), "--start", "-1",
                                  "--follow", "--idle", "0.8", "-o", Path("live.txt")});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // After 300 ms the first row must already be in the output file, which can be read while extract
  // still runs.
  EXPECT_EQ(test::ReadBytes(dir_ / "live.txt"), "  0  2.5  2\r\n");  // readable while it runs
  // A quarter of the two remaining records ends partway through the first of them, so for 300 ms
  // the file ends inside a record.
  const size_t half = start + (all.size() - start) / 4;
  AppendBytes(dir_ / "running", std::string_view(all).substr(start, half - start));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  AppendBytes(dir_ / "running", std::string_view(all).substr(half));
  follower.join();
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // The half-written record gave no row; each record appears once it is whole.
  EXPECT_EQ(test::ReadBytes(dir_ / "live.txt"),
            "  0  2.5  2\r\n  0.5  2.75  300\r\n  1  3.25  301\r\n");
}

// --idle 30 is far longer than the test, so the follower must end because the file was renamed
// over, and it ends with code 0 and a note containing "заменён".
TEST_F(PlotCommandsTest, FollowEndsWhenTheFileIsReplaced) {
  std::filesystem::copy_file(dir_ / "rstplt", dir_ / "running");
  Result r;
  std::thread follower([&] {
    r = Invoke(&kExtractCommand, {Path("running"), "--request", Path("request.i"), "--csv",
                                  "--follow", "--idle", "30", "-o", Path("live.csv")});
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  test::TPlotFileBuilder rerun;
  rerun.VariableList({{"time", 0}, {"p", 10}});
  rerun.PlotRecord({0.0f, 7.0f});
  test::WriteBytes(dir_ / "next", rerun.Bytes());
  std::filesystem::rename(dir_ / "next", dir_ / "running");
  follower.join();
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("заменён"), std::string::npos) << r.err;
  // Only the original file's records are in the output, with the time-0 row dropped by the default
  // start; nothing from the new file is written.
  EXPECT_EQ(test::ReadBytes(dir_ / "live.csv"), "time,p 10,tempf 10\n0.5,2.75,300\n1,3.25,301\n");
}

TEST_F(PlotCommandsTest, FollowRejectsABadIdleTime) {
  // Zero, negative and non-numeric idle times are each rejected, with a message naming --idle.
  for (const char* idle : {"0", "-1", "abc"}) {
    const Result r = Invoke(&kExtractCommand, {Path("rstplt"), "--request", Path("request.i"),
                                               "--follow", "--idle", idle});
    EXPECT_NE(r.code, 0) << idle;
    EXPECT_NE(r.err.find("--idle"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace telk::cli
