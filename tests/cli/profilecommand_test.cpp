/*
 * Tests the profile command, which writes one variable's values along a series of volumes, or
 * along an XTV component, as CSV rows of code, height and one column per requested time. The
 * fixture first builds plant.model from the shared channel deck with the model command, and every
 * fixture test reads that model through --model. Expected values come from the extract command's
 * own CSV of the same run records, or from a CSV made by the request and extract chain. Failing
 * input must give exit code 1 or 2, a one-line message and no output file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commandtable.h"
#include "shell/csv.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/textfile.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

// The shared heated channel: its deck's model, its run's two records.
class ProfileCommandTest : public testing::Test {
 protected:
  // GTEST_SKIP inside SetUp keeps the test body from running when the shared run file is absent;
  // otherwise plant.model is written into the temporary folder before any test needs it.
  void SetUp() override {
    if (!std::filesystem::exists(shared_ / "rstplt" / "lm_pwr_rstplt.bin")) {
      GTEST_SKIP() << "no shared files";
    }
    std::ostringstream out, err;
    ASSERT_EQ(RunCommand(kModelCommand,
                         {"--deck", (shared_ / "decks" / "lm_pwr_channel_input.i").string(),
                          "--all", "--heat-structures", "-o", Path("plant.model")},
                         out, err),
              0)
        << err.str();
  }
  std::string Path(const char* name) { return (dir_ / name).string(); }
  std::string Rstplt() { return (shared_ / "rstplt" / "lm_pwr_rstplt.bin").string(); }
  // Runs the profile command and returns its exit code; standard output is dropped, and the error
  // text is copied out only when the caller asks for it.
  int Run(Arguments args, std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int code = RunCommand(kProfileCommand, args, out, err);
    if (errText != nullptr) *errText = err.str();
    return code;
  }
  // The CSV's rows after its header, each split into fields.
  std::vector<std::vector<std::string>> Rows(const char* name) {
    std::vector<std::vector<std::string>> rows;
    const TextLines lines = ReadTextFile(dir_ / name);
    // Starts at 1 so the header line is never split into a row.
    for (size_t i = 1; i < lines.size(); ++i) rows.push_back(SplitCsvLine(lines[i]));
    return rows;
  }
  std::filesystem::path shared_ = TELK_SHARED_DIR;
  test::TempDir dir_;
};

// Reads a CSV field as a number, with a dot as the decimal separator.
double Number(const std::string& text) { return *ParseReal(text, '.'); }

TEST_F(ProfileCommandTest, TheChannelAtTheRecordsAndBetweenThem) {
  // The values at the two records as extract reads them, and half-way between them.
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(kExtractCommand,
                       {Rstplt(), "--var", "p:555010000", "--var", "p:555500000", "--csv", "-o",
                        Path("p.csv")},
                       out, err),
            0);
  // Each extract row is the time, then p of the bottom volume (column 1), then p of the top volume
  // (column 2).
  const auto records = Rows("p.csv");
  ASSERT_EQ(records.size(), 2u);
  // The last record's time is reused exactly as extract printed it, so the profile's header can be
  // compared as text.
  const std::string last = records[1][0];
  // The middle time is half the last time rounded to its shortest single-precision text, so it is
  // not always exactly half.
  const std::string middle = ShortestSingleText(Number(last) / 2);
  std::string errText;
  ASSERT_EQ(Run({"--model", Path("plant.model"), "--series", "channel", "--data", Rstplt(),
                 "--param", "p", "--time", "0", "--time", last, "--time", middle, "--csv", "-o",
                 Path("profile.csv")},
                &errText),
            0)
      << errText;
  EXPECT_EQ(errText, "");
  const TextLines lines = ReadTextFile(dir_ / "profile.csv");
  ASSERT_FALSE(lines.empty());
  // The header holds code and height, then one "p t=" column per --time, in the order given.
  EXPECT_EQ(lines[0], "код,высота,p t=0,p t=" + last + ",p t=" + middle);
  const auto rows = Rows("profile.csv");
  ASSERT_EQ(rows.size(), 50u);  // the channel's 50 volumes, bottom to top
  for (size_t k = 0; k < rows.size(); ++k) {
    // Each volume rises 0.07752 m (the deck's lengths and elevation changes).
    EXPECT_NEAR(Number(rows[k][1]), (static_cast<double>(k) + 0.5) * 0.07752, 1e-12) << k;
  }
  EXPECT_EQ(rows[0][0], "555010000");
  EXPECT_EQ(rows[49][0], "555500000");
  // Profile row 0 is volume 555010000, matching extract column 1; row 49 is 555500000, matching
  // column 2.
  for (const auto& [row, column] : {std::pair{0, 1}, std::pair{49, 2}}) {
    const double first = Number(records[0][static_cast<size_t>(column)]);
    const double second = Number(records[1][static_cast<size_t>(column)]);
    // At a record's own time the value must equal the stored one exactly, with no interpolation.
    EXPECT_EQ(Number(rows[static_cast<size_t>(row)][2]), first);
    EXPECT_EQ(Number(rows[static_cast<size_t>(row)][3]), second);
    // The weight uses the printed middle time rather than an exact half, so linear interpolation
    // between the two records predicts the profile's third time column.
    const double weight = Number(ShortestSingleText(Number(last) / 2)) / Number(last);
    EXPECT_NEAR(Number(rows[static_cast<size_t>(row)][4]), first + (second - first) * weight,
                1e-6 * second);
  }

  // The same profile in bar.
  ASSERT_EQ(
      Run({"--model", Path("plant.model"), "--series", "channel", "--data", Rstplt(), "--param",
           "p", "--time", "0", "--units", "engineering", "--csv", "-o", Path("bar.csv")},
          &errText),
      0)
      << errText;
  const auto bar = Rows("bar.csv");
  ASSERT_EQ(bar.size(), 50u);
  // Engineering units give bar: the pascal value times 1e-5, so 1.5e7 Pa would read 150.
  EXPECT_NEAR(Number(bar[0][2]), Number(rows[0][2]) * 1e-5, 1e-5);
}

TEST_F(ProfileCommandTest, TheHeatStructureAlongItsChannelAndDataFromACsv) {
  // httemp of the structure beside the channel, in degrees Celsius as the series asks.
  ASSERT_EQ(Run({"--model", Path("plant.model"), "--series", "12000", "--data", Rstplt(), "--time",
                 "0", "--csv", "-o", Path("httemp.csv")}),
            0);
  const auto rows = Rows("httemp.csv");
  ASSERT_FALSE(rows.empty());
  EXPECT_NEAR(Number(rows[0][1]), 0.5 * 0.07752, 1e-12);  // at the channel's heights
  EXPECT_NEAR(Number(rows[0][2]), 1300.0, 1.0);

  // The same profile from the CSV that extract writes of the model's request.
  std::ostringstream out, err;
  // The request written from the model lets extract write every requested variable of the run into
  // all.csv.
  ASSERT_EQ(RunCommand(kRequestCommand, {"--model", Path("plant.model"), "-o", Path("request.i")},
                       out, err),
            0);
  ASSERT_EQ(RunCommand(kExtractCommand,
                       {Rstplt(), "--request", Path("request.i"), "--start", "-1", "--csv", "-o",
                        Path("all.csv")},
                       out, err),
            0);
  // Series "4" read from that CSV must give rows identical to those of series 12000 read from the
  // binary run.
  ASSERT_EQ(Run({"--model", Path("plant.model"), "--series", "4", "--data", Path("all.csv"),
                 "--time", "0", "--csv", "-o", Path("fromcsv.csv")}),
            0);
  EXPECT_EQ(Rows("fromcsv.csv"), rows);
}

TEST_F(ProfileCommandTest, BadInputSaysOneLine) {
  // Each case adds arguments to a shared base, then gives the expected exit code and a piece of
  // the error text: 1 for a name or time the data lacks, 2 for malformed or missing arguments.
  const struct {
    Arguments args;
    int code;
    const char* says;
  } cases[] = {
      {{"--series", "nosuch", "--time", "0"}, 1, "Серии \"nosuch\" нет в модели"},
      {{"--series", "channel", "--time", "5"}, 1, "Время 5 вне данных (от 0 до "},
      {{"--series", "channel", "--time", "0", "--param", "nosuch"}, 1, "Переменной nosuch"},
      {{"--series", "channel", "--time", "x"}, 2, "--time:"},
      {{"--series", "channel", "--time", "0", "--by", "width"}, 2, "--by:"},
      {{"--series", "channel"}, 2, "нужны --model, --series, --data и --time"},
  };
  for (const auto& c : cases) {
    // The base always names the model, the data and an output file; the last case still lacks
    // --time.
    Arguments args = {"--model", Path("plant.model"), "--data", Rstplt(), "-o", Path("bad.txt")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::string errText;
    EXPECT_EQ(Run(args, &errText), c.code) << c.says;
    EXPECT_NE(errText.find(c.says), std::string::npos) << errText;
    // Exactly one newline means the message is a single line.
    EXPECT_EQ(std::count(errText.begin(), errText.end(), '\n'), 1) << errText;
    // No case may leave the output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad.txt")) << c.says;
  }
}

}  // namespace
}  // namespace telk::cli

namespace telk::cli {
namespace {

// An XTV file needs no deck: the pipe's cells stand at the heights its faces and gravity
// cosines give (six cells of 0.02667 m, straight up), its faces for a variable at the faces,
// with the values the file holds.
TEST(ProfileOfAnXtvComponent, HeightsFromFacesAndCosines) {
  const auto path = std::filesystem::path(TELK_SHARED_DIR) / "xtv" / "test_input.xtv";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared XTV file";
  test::TempDir dir;
  const auto run = [&](Arguments args, std::string* errText = nullptr) {
    std::ostringstream out, err;
    const int code = RunCommand(kProfileCommand, args, out, err);
    if (errText != nullptr) *errText = err.str();
    return code;
  };
  const auto rows = [&](const std::string& name) {
    std::vector<std::vector<std::string>> found;
    const TextLines lines = ReadTextFile(dir / name);
    for (size_t i = 1; i < lines.size(); ++i) found.push_back(SplitCsvLine(lines[i]));
    return found;
  };
  ASSERT_EQ(run({"--data", path.string(), "--component", "10", "--param", "tln", "--time", "0",
                 "--csv", "-o", (dir / "cells.csv").string()}),
            0);
  const auto cells = rows("cells.csv");
  ASSERT_EQ(cells.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    // Cell codes run tln-10A01 to tln-10A06; each of the six cells is 0.16 / 6 m tall, so cell 0
    // sits at 0.01333 and cell 5 at 0.14667.
    EXPECT_EQ(cells[k][0], "tln-10A0" + std::to_string(k + 1));
    EXPECT_NEAR(*ParseReal(cells[k][1], '.'), 0.16 / 6 * (k + 0.5), 1e-7);
    // The value is compared as a float to match single-precision data.
    EXPECT_EQ(static_cast<float>(*ParseReal(cells[k][2], '.')), 372.75592f);
  }
  ASSERT_EQ(run({"--data", path.string(), "--component", "10", "--param", "vln", "--time", "0",
                 "--csv", "-o", (dir / "faces.csv").string()}),
            0);
  const auto faces = rows("faces.csv");
  // A face variable gives seven rows for six cells, and the top face sits at the pipe's full 0.16
  // m.
  ASSERT_EQ(faces.size(), 7u);
  EXPECT_NEAR(*ParseReal(faces.back()[1], '.'), 0.16, 1e-7);

  std::string err;
  // A component that is not in the file gives exit code 1.
  EXPECT_EQ(
      run({"--data", path.string(), "--component", "99", "--param", "tln", "--time", "0"}, &err),
      1);
  EXPECT_NE(err.find("нет одномерной компоненты 99"), std::string::npos) << err;
}

}  // namespace
}  // namespace telk::cli
