#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "cli/commandtable.h"
#include "cli/options.h"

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
       "telk-cli catalogue: нужен один файл RSTPLT (см. telk-cli catalogue --help)\n"},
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

TEST(Options, HelpAndVersionForEveryCommand) {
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

// The drawing commands load their module only to run: their help needs none, and a module
// that cannot be loaded is named in the command's one line of error.
TEST(DrawingCommands, AMissingModuleIsNamedWhenOneRuns) {
  ::setenv("TELK_DRAWING_MODULE", "/nonexistent/libtelk-drawing.so", 1);
  for (const TCommand* command : {&kPlotCommand, &kRenderCommand, &kReportCommand}) {
    EXPECT_EQ(Invoke(command, {"--help"}).code, 0);
    const Outcome r = Invoke(command, {"a", "-o", "b.png"});
    EXPECT_EQ(r.code, 1) << command->name;
    EXPECT_TRUE(r.err.starts_with("telk-cli " + std::string(command->name) +
                                  ": Не удалось загрузить модуль рисования libtelk-drawing.so; "
                                  "/nonexistent/libtelk-drawing.so"))
        << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  ::unsetenv("TELK_DRAWING_MODULE");
}

TEST(Options, BothSpellingsOrderAndTheEndOfOptions) {
  TOptions options;
  std::ostringstream out, err;
  ASSERT_FALSE(options.Parse("x", {"--a=1", "pos", "--b", "-2", "-o", "-", "--a", "3", "--", "--a"},
                             {{"a", "N"}, {"b", "N"}, {"o,output", "F"}}, "", out, err))
      << err.str();
  EXPECT_EQ(options.Values("a"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(options.Value("b"), "-2");  // a negative number is a value
  EXPECT_EQ(options.Value("output"), "-");
  EXPECT_TRUE(IsStandardOutput(options.Value("output")));
  EXPECT_EQ(options.Positional(), (std::vector<std::string>{"pos", "--a"}));
  std::vector<std::string> order;
  for (const auto& given : options.InOrder()) order.push_back(given.name + "=" + given.value);
  EXPECT_EQ(order, (std::vector<std::string>{"a=1", "b=-2", "output=-", "a=3"}));
}

TEST(Options, ShortOptionsTakeTheRestOfTheirWord) {
  TOptions options;
  std::ostringstream out, err;
  ASSERT_FALSE(options.Parse("x", {"-oout.txt", "-", "-", "--flag"}, {{"o,output", "F"}, {"flag"}},
                             "", out, err))
      << err.str();
  EXPECT_EQ(options.Value("output"), "out.txt");
  EXPECT_EQ(options.Positional(), (std::vector<std::string>{"-", "-"}));
  EXPECT_TRUE(options.Has("flag"));
  // Help is given only when the rest of the line reads.
  TOptions bad;
  EXPECT_EQ(bad.Parse("x", {"-h", "--nope"}, {}, "help", out, err), 2);
  EXPECT_EQ(err.str(), "telk-cli x: неизвестный параметр --nope (см. telk-cli x --help)\n");
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace telk::cli
