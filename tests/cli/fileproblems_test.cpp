// What a file's format finds wrong reaches every command that reads it, in the same words:
// a head's warnings, a file cut inside its head (named as cut, with where), a damaged field
// of the head named by itself.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commandtable.h"
#include "stripfilebuilder.h"
#include "tempdir.h"
#include "xtvfilebuilder.h"

namespace telk::cli {
namespace {

// Keeps only the exit code and stderr; stdout is discarded.
struct Result {
  int code;
  std::string err;
};

Result Invoke(const TCommand& command, const Arguments& args) {
  std::ostringstream out, err;
  const int code = RunCommand(command, args, out, err);
  return {code, err.str()};
}

// Every command that reads a calculation, on the file at `path`.
std::vector<std::pair<const char*, Result>> EveryCommand(const std::string& path,
                                                         const std::string& variable) {
  // Runs five command forms on the same file: compare gets the file twice, and extract writes next
  // to the input with a ".txt" suffix.
  return {{"catalogue", Invoke(kCatalogueCommand, {path})},
          {"extract", Invoke(kExtractCommand, {path, "--var", variable, "-o", path + ".txt"})},
          {"stats", Invoke(kStatsCommand, {path, "--var", variable})},
          {"compare", Invoke(kCompareCommand, {path, path, "--var", variable})},
          {"compare --accuracy",
           Invoke(kCompareCommand, {path, path, "--var", variable, "--accuracy"})}};
}

// Builds a strip file of three variables and two records, then replaces the rest of the "plotinf"
// line (7 is the length of that word) with the given count and a zero.
std::string StripWithPlotinf(const std::string& count) {
  std::string text = test::StripFileText({{"time", 0}, {"p", 10}, {"tempf", 10}},
                                         {{0.0f, 1.0f, 2.0f}, {1.0f, 3.0f, 4.0f}});
  const size_t at = text.find("plotinf") + 7;
  const size_t end = text.find('\n', at);
  return text.replace(at, end - at, " " + count + "         0");
}

TEST(FileProblems, AHeadsWarningReachesEveryCommand) {
  test::TempDir dir;
  struct Case {
    const char* plotinf;
    const char* warning;
  };
  // The warning reports one less than the field: 5 gives 4, and 4294967297 gives 4294967296, so
  // the count does not wrap at 32 bits; a non-integer field gets its own wording.
  const Case cases[] = {
      {"5", ": plotinf называет 4 переменных, в перечне их 3."},
      {"4294967297", ": plotinf называет 4294967296 переменных, в перечне их 3."},
      {"x4", ": plotinf: «x4» — не целое число."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plotinf);
    const std::string path = (dir / "strip.txt").string();
    test::WriteBytes(path, StripWithPlotinf(c.plotinf));
    for (const auto& [command, result] : EveryCommand(path, "p:10")) {
      SCOPED_TRACE(command);
      // A head warning does not stop any command: each still returns 0.
      EXPECT_EQ(result.code, 0) << result.err;
      EXPECT_NE(result.err.find(c.warning), std::string::npos) << result.err;
    }
  }
}

TEST(FileProblems, AFileCutInsideItsHeadIsNamedAsCut) {
  test::TempDir dir;
  const std::string strip = test::StripFileText({{"time", 0}, {"p", 10}}, {{0.0f, 1.0f}});
  const std::string xtv = test::TXtvFileBuilder(4, 2).File(2);
  const int64_t dataStart = test::TXtvFileBuilder(4, 2).DataStart();
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  const Case cases[] = {
      {"a strip file ending after plotinf", strip.substr(0, strip.find("plotalf") - 2),
       " кончается внутри заголовка после строки 3: нет перечня переменных (plotalf, plotnum)."},
      {"a strip file ending inside a line of its head", strip.substr(0, strip.find("plotalf") + 12),
       " кончается внутри заголовка: строка 4 не дописана."},
      {"an XTV file ending inside its start block", xtv.substr(0, 30),
       ": файл кончается внутри заголовка: на смещении 28 ожидалось целое."},
      {"an XTV file ending inside its blocks", xtv.substr(0, dataStart - 10),
       " кончается внутри заголовка: его " + std::to_string(dataStart - 10) +
           " байт, а записи обещаны со смещения " + std::to_string(dataStart) + "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (dir / "cut").string();
    test::WriteBytes(path, c.bytes);
    for (const auto& [command, result] : EveryCommand(path, "p:10")) {
      SCOPED_TRACE(command);
      // A cut head is an error (code 1) and must not be reported as a file of another kind ("это
      // не файл").
      EXPECT_EQ(result.code, 1);
      EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
      EXPECT_EQ(result.err.find("это не файл"), std::string::npos) << result.err;
    }
  }
}

TEST(FileProblems, ADamagedFieldOfAnXtvHeadIsNamedByItself) {
  test::TempDir dir;
  const test::TXtvFileBuilder builder(4, 2);
  std::string bytes = builder.File(2);
  const auto at = static_cast<size_t>(builder.PointsOffset());
  // The four bytes at the record-count field are set to 0xff, which reads back as 4294967295
  // records, and that field is named in the message.
  bytes.replace(at, 4, std::string(4, '\xff'));
  const std::string path = (dir / "run.xtv").string();
  test::WriteBytes(path, bytes);
  for (const auto& [command, result] : EveryCommand(path, "pn-10A01:0")) {
    SCOPED_TRACE(command);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("заголовок повреждён: число записей 4294967295."), std::string::npos)
        << result.err;
  }
}

}  // namespace
}  // namespace telk::cli
