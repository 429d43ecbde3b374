/*
 * Tests the option handling shared by the commands and the TOptions parser behind it. The command
 * tests check that each usage error is one exact line with code 2 and no output, that bad numeric
 * values use one wording per kind of rule, that every command in Commands() answers help and
 * version, and that a drawing module that cannot be loaded is named. The TOptions tests parse
 * fixed argument lists and read the results back by long name, in order, and as positionals.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "cli/commandtable.h"
#include "cli/options.h"
#include "plotfilebuilder.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

using Command = const TCommand*;

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

Outcome Invoke(Command command, const Arguments& args) {
  std::ostringstream out, err;
  const int code = RunCommand(*command, args, out, err);
  return {code, out.str(), err.str()};
}

// "f" is never created: each of these errors is found from the arguments alone, before any file is
// read.
TEST(Options, ErrorsNameTheOptionInOneLine) {
  struct Case {
    const char* what;
    Command command;
    Arguments args;
    std::string err;
  };
  const Case cases[] = {
      {"unknown long",
       &kExtractCommand,
       {"f", "--var", "p:1", "--bogus"},
       "telk-cli extract: неизвестный параметр --bogus (см. telk-cli extract --help)\n"},
      {"unknown short",
       &kDeckCommand,
       {"-x", "f"},
       "telk-cli deck: неизвестный параметр -x (см. telk-cli deck --help)\n"},
      {"missing value",
       &kExtractCommand,
       {"f", "--start"},
       "telk-cli extract: у параметра --start нет значения\n"},
      {"value of a flag",
       &kExtractCommand,
       {"f", "--csv=yes"},
       "telk-cli extract: параметр --csv не принимает значения\n"},
      {"no file",
       &kCatalogueCommand,
       {},
       "telk-cli catalogue: нужен один файл результатов расчёта (см. telk-cli catalogue --help)\n"},
      {"no variables",
       &kExtractCommand,
       {"f"},
       "telk-cli extract: нужен --request, --var или --all (см. telk-cli extract --help)\n"},
      {"no model",
       &kRequestCommand,
       {"-o", "-"},
       "telk-cli request: нужен --model ФАЙЛ и ничего больше (см. telk-cli request --help)\n"},
  };
  for (const Case& c : cases) {
    const Outcome r = Invoke(c.command, c.args);
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

// A numeric option's value that the option does not take is a usage error, in one wording,
// for every command and option; no output is written.
TEST(Options, BadNumbersAreUsageErrorsInOneWording) {
  // A readable two-record file, so that only the bad number can cause each failure.
  test::TempDir dir;
  test::TPlotFileBuilder b;
  b.VariableList({{"time", 0}, {"p", 10}});
  b.PlotRecord({0, 1});
  b.PlotRecord({1, 2});
  const std::string run = (dir / "rstplt").string(), out = (dir / "out").string();
  test::WriteBytes(run, b.Bytes());
  struct Case {
    Command command;
    Arguments args;
    std::string said;
  };
  const Arguments var = {"--var", "p:10"};
  // Copies args and appends more, so the shared var list is never changed.
  const auto with = [&](Arguments args, const Arguments& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  // Out-of-range "1e99", "inf", "nan" and the comma decimal "1,5" all count as not a number; a
  // zero --var coefficient, a --steady or --grid of zero or less, and a negative --drift or
  // --tolerance each get their own rule.
  const Case cases[] = {
      {&kExtractCommand, with({run, "--start", "x"}, var), "--start: «x» — не число"},
      {&kExtractCommand, with({run, "--shift", "1e99"}, var), "--shift: «1e99» — не число"},
      {&kExtractCommand, with({run, "--end", "inf"}, var), "--end: «inf» — не число"},
      {&kExtractCommand, {run, "--var", "p:10:0"}, "--var: «0» — нужно число, не равное нулю"},
      {&kExtractCommand, {run, "--var", "p:10:1:z"}, "--var: «z» — не число"},
      {&kExtractCommand, with({run, "--follow", "--idle", "0"}, var),
       "--idle: «0» — нужно число больше нуля"},
      {&kStatsCommand, with({run, "--cross", "x"}, var), "--cross: «x» — не число"},
      {&kStatsCommand, with({run, "--steady", "0"}, var),
       "--steady: «0» — нужно число больше нуля"},
      {&kStatsCommand, with({run, "--steady", "5", "--drift", "-1"}, var),
       "--drift: «-1» — нужно число не меньше нуля"},
      {&kStatsCommand, with({run, "--start", "nan"}, var), "--start: «nan» — не число"},
      {&kCompareCommand, with({run, run, "--tolerance", "-0.1"}, var),
       "--tolerance: «-0.1» — нужно число не меньше нуля"},
      {&kCompareCommand, with({run, run, "--end", "1,5"}, var), "--end: «1,5» — не число"},
      {&kEnsembleCommand, with({run, "--grid", "0"}, var), "--grid: «0» — нужно число больше нуля"},
      {&kEnsembleCommand, with({run, "--grid", "1", "--cross", "x"}, var),
       "--cross: «x» — не число"},
      {&kEnsembleCommand, with({run, "--grid", "1", "--steady", "-5"}, var),
       "--steady: «-5» — нужно число больше нуля"},
      {&kProfileCommand,
       {"--model", run, "--series", "a", "--data", run, "--time", "t"},
       "--time: «t» — не число"},
  };
  for (const Case& c : cases) {
    // Every case gets "-o out" appended; the message must be exactly "telk-cli NAME: " plus the
    // text, and the output file must not exist.
    const Outcome r = Invoke(c.command, with(c.args, {"-o", out}));
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_EQ(r.err, "telk-cli " + std::string(c.command->name) + ": " + c.said + "\n");
    EXPECT_FALSE(std::filesystem::exists(out)) << c.said;
  }
}

TEST(Options, HelpAndVersionForEveryCommand) {
  // Both -h and --help print usage and give 0 for each command; --version prints VersionText() and
  // a newline.
  for (const TCommand* command : Commands()) {
    for (const char* help : {"-h", "--help"}) {
      const Outcome r = Invoke(command, {help});
      EXPECT_EQ(r.code, 0);
      EXPECT_TRUE(r.out.starts_with("Использование: telk-cli ")) << r.out;
    }
    const Outcome version = Invoke(command, {"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, VersionText() + "\n");
  }
}

// Every kind of result file is taken where a calculation is: the help calls it a result file
// or a calculation ("РАСЧЁТ"), not by one code's format, but for the window's own words.
TEST(Options, HelpTextsNameResultFilesByNoOneFormat) {
  for (const TCommand* command : Commands()) {
    std::string help = Invoke(command, {"--help"}).out;
    // Both quoted phrases are removed wherever they occur, and any "RSTPLT" still left fails the
    // test.
    for (const std::string quoted : {"\"Заполнить из \"Rstplt\"\"", "\"Запрос и RSTPLT\""}) {
      for (size_t at; (at = help.find(quoted)) != std::string::npos;) help.erase(at, quoted.size());
    }
    EXPECT_EQ(help.find("RSTPLT"), std::string::npos) << command->name << ":\n" << help;
  }
}

// The drawing commands load their module only to run: their help needs none, and a module
// that cannot be loaded is named in the command's one line of error.
TEST(DrawingCommands, AMissingModuleIsNamedWhenOneRuns) {
  ::setenv("TELK_DRAWING_MODULE", "/nonexistent/libtelk-drawing.so", 1);
  // EXPECT rather than ASSERT lets the loop finish and reach the unsetenv below, so later tests do
  // not see the bad module path.
  for (const TCommand* command : {&kPlotCommand, &kRenderCommand, &kReportCommand}) {
    EXPECT_EQ(Invoke(command, {"--help"}).code, 0);
    const Outcome r = Invoke(command, {"a", "-o", "b.png"});
    EXPECT_EQ(r.code, 1) << command->name;
    EXPECT_TRUE(r.err.starts_with("telk-cli " + std::string(command->name) +
                                  ": Не удалось загрузить модуль рисования libtelk-drawing.so; "
                                  "/nonexistent/libtelk-drawing.so"))
        << r.err;
    // Exactly one newline: the load failure is a single line of error.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  ::unsetenv("TELK_DRAWING_MODULE");
}

TEST(Options, BothSpellingsOrderAndTheEndOfOptions) {
  TOptions options;
  std::ostringstream out, err;
  // Parse returns 0 on success; "o,output" gives a short and a long name, values are read by the
  // long name, and everything after "--" is positional.
  ASSERT_FALSE(options.Parse("x", {"--a=1", "pos", "--b", "-2", "-o", "-", "--a", "3", "--", "--a"},
                             {{"a", "N"}, {"b", "N"}, {"o,output", "F"}}, "", out, err))
      << err.str();
  EXPECT_EQ(options.Values("a"), (std::vector<std::string>{"1", "3"}));
  // "-2" follows --b, which takes a value, so it is read as that value, not as an option.
  EXPECT_EQ(options.Value("b"), "-2");  // a negative number is a value
  EXPECT_EQ(options.Value("output"), "-");
  EXPECT_TRUE(IsStandardOutput(options.Value("output")));
  EXPECT_EQ(options.Positional(), (std::vector<std::string>{"pos", "--a"}));
  std::vector<std::string> order;
  for (const auto& given : options.InOrder()) order.push_back(given.name + "=" + given.value);
  // InOrder keeps every given option in command-line order under its long name, repeats included.
  EXPECT_EQ(order, (std::vector<std::string>{"a=1", "b=-2", "output=-", "a=3"}));
}

TEST(Options, ShortOptionsTakeTheRestOfTheirWord) {
  TOptions options;
  std::ostringstream out, err;
  // A short option takes the rest of its word as its value, a lone "-" is positional, and an entry
  // with no value spec is a flag.
  ASSERT_FALSE(options.Parse("x", {"-oout.txt", "-", "-", "--flag"}, {{"o,output", "F"}, {"flag"}},
                             "", out, err))
      << err.str();
  EXPECT_EQ(options.Value("output"), "out.txt");
  EXPECT_EQ(options.Positional(), (std::vector<std::string>{"-", "-"}));
  EXPECT_TRUE(options.Has("flag"));
  // Help is given only when the rest of the line reads.
  TOptions bad;
  // -h gives no help when another argument is wrong: the result is code 2 with the usage error and
  // nothing on stdout.
  EXPECT_EQ(bad.Parse("x", {"-h", "--nope"}, {}, "help", out, err), 2);
  EXPECT_EQ(err.str(), "telk-cli x: неизвестный параметр --nope (см. telk-cli x --help)\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace telk::cli
