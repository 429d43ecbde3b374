// One rule for every command that writes a file: on an error nothing is at the target and no
// temporary file is left beside it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "cli/commandtable.h"
#include "stripfilebuilder.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

// Lists every path under dir, relative to it and recursively, so a leftover file in a subdirectory
// also shows up.
std::set<std::string> Files(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    names.insert(entry.path().lexically_relative(dir).string());
  }
  return names;
}

TEST(OutputOnError, NothingAtTheTargetAndNoTemporaryFileLeft) {
  test::TempDir dir;
  // A strip file whose second record holds a word that is no number: every reader fails on it
  // after the first record is read.
  std::string strip = test::StripFileText({{"time", 0}, {"p", 10}}, {{0.0f, 1.0f}, {1.0f, 2.0f}});
  // rfind picks the last "2.0", the p value of the second record, so reading fails only after the
  // first record.
  strip.replace(strip.rfind("2.0"), 3, "2.x");
  test::WriteBytes(dir / "bad.txt", strip);
  test::WriteBytes(dir / "measured.csv", "time,p 10\n0,1\n1,2\n");
  // The report names bad.txt, so the report command fails on the same data.
  test::WriteBytes(dir / "report.txt", "file bad.txt\npage П\nchart Г\ncurve p 10\n");
  const std::string bad = (dir / "bad.txt").string(), missing = (dir / "missing").string();
  const auto out = [&](const char* name) { return (dir / "out" / name).string(); };
  // All targets are in this one empty directory, so any file left there, target or temporary, is
  // caught.
  std::filesystem::create_directory(dir / "out");
  struct Case {
    const TCommand& command;
    Arguments args;
  };
  // The cases fail either on the bad data or on a missing deck or model, and cover text, CSV, .h5,
  // model, request, PNG, PDF and ensemble outputs.
  const Case cases[] = {
      {kExtractCommand, {bad, "--var", "p:10", "-o", out("data.txt")}},
      {kExtractCommand, {bad, "--var", "p:10", "--csv", "-o", out("data.csv")}},
      {kExtractCommand, {bad, "--var", "p:10", "-o", out("data.h5")}},
      {kStatsCommand, {bad, "--var", "p:10", "-o", out("stats.txt")}},
      {kCompareCommand, {bad, bad, "--var", "p:10", "-o", out("compare.txt")}},
      {kCompareCommand,
       {bad, (dir / "measured.csv").string(), "--var", "p:10", "--accuracy", "-o", out("aa.txt")}},
      {kModelCommand, {"--deck", missing, "--all", "-o", out("plant.model")}},
      {kRequestCommand, {"--model", missing, "-o", out("request.i")}},
      {kProfileCommand,
       {"--model", missing, "--series", "1", "--data", bad, "--time", "1", "-o", out("p.txt")}},
      {kEnsembleCommand, {bad, bad, "--var", "p:10", "--grid", "0.5", "-o", out("ensemble")}},
      {kPlotCommand, {bad, "--var", "p:10", "-o", out("plot.png")}},
      {kRenderCommand, {"--model", missing, "--data", bad, "--time", "1", "-o", out("frame.png")}},
      {kReportCommand, {(dir / "report.txt").string(), "-o", out("report.pdf")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command.name) + " " + c.args.back());
    std::ostringstream output, err;
    EXPECT_NE(RunCommand(c.command, c.args, output, err), 0);
    EXPECT_FALSE(err.str().empty());
    // After each failure the directory must still be empty.
    EXPECT_EQ(Files(dir / "out"), std::set<std::string>{}) << err.str();
  }
}

// A model built up to an error is written only when asked for.
TEST(OutputOnError, AModelsPartOnlyWithPartial) {
  test::TempDir dir;
  test::WriteBytes(dir / "indta", "1000000 p1 pipe\n1000001 2\n1000301 1.5 3\n");
  const std::string deck = (dir / "indta").string(), model = (dir / "plant.model").string();
  std::ostringstream out, err;
  const Arguments args = {"--deck", deck, "--component", "100", "--component", "999", "-o", model};
  // Without --partial the failure leaves no model file.
  EXPECT_EQ(RunCommand(kModelCommand, args, out, err), 1);
  EXPECT_FALSE(std::filesystem::exists(model));
  Arguments partial = args;
  partial.push_back("--partial");
  // With --partial the code is still 1, but the model up to the error, including component 100's
  // series, is written.
  EXPECT_EQ(RunCommand(kModelCommand, partial, out, err), 1);
  EXPECT_NE(test::ReadBytes(model).find("series p1__(100)"), std::string::npos);
}

}  // namespace
}  // namespace telk::cli
