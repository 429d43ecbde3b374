/*
 * Runs the deck command through RunCommand with in-memory streams: one test feeds a small CRLF
 * deck with a quoted name and checks the two tab-separated tables on standard output; the other
 * checks that a missing file, no argument or two arguments give a non-zero code with nothing
 * printed, and that --help succeeds.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "../support/tempdir.h"
#include "cli/commandtable.h"

namespace telk::cli {
namespace {

struct CliRun {
  int code;
  std::string out;
  std::string err;
};

CliRun Deck(const Arguments& args) {
  std::ostringstream out, err;
  const int code = RunCommand(kDeckCommand, args, out, err);
  return {code, out.str(), err.str()};
}

TEST(DeckCommand, PrintsBothTablesTabSeparated) {
  test::TempDir dir;
  test::WriteBytes(dir / "indta",
                   "2000000 two branch\r\n1000000 \"one pipe\" pipe\r\n"
                   "1050101 100010000 200000000 0.01\r\n");
  const CliRun run = Deck({(dir / "indta").string()});
  EXPECT_EQ(run.code, 0);
  // Component 100 comes before 200 although the deck lists 2000000 first; the header's "В
  // (выход)" has two spaces and must match exactly.
  EXPECT_EQ(run.out,
            "№№\tИмя\tТип\n"
            "100\tone pipe\tpipe\n"
            "200\ttwo\tbranch\n"
            "\n"
            "Номер\tИмя\tТип\tИз (вход)\tВ  (выход)\n"
            "105\tJun 105\tUnknow\t200   0\t100   1\n");
  EXPECT_EQ(run.err, "");
}

TEST(DeckCommand, ErrorsGoToStandardErrorWithNonZeroExit) {
  const CliRun missing = Deck({"/nonexistent/indta"});
  EXPECT_NE(missing.code, 0);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("/nonexistent/indta"), std::string::npos);

  EXPECT_NE(Deck({}).code, 0);
  EXPECT_NE(Deck({"a", "b"}).code, 0);
  const CliRun help = Deck({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("telk-cli deck"), std::string::npos);
}

}  // namespace
}  // namespace telk::cli
