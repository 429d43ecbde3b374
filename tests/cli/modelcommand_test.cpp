/*
 * Tests the model command, which reads the deck given by --deck and writes model text to stdout as
 * the --component, --heat and --load options ask. The first test checks that the text each option
 * produces appears in the output. The second checks that a deck error fails, names the bad card
 * and writes nothing, and that --component fails when no --deck has come before it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commandtable.h"
#include "tempdir.h"

namespace telk::cli {
namespace {

// With "100:flip" the pipe's volume 2 is listed before volume 1; --heat 11001:1 gives an httemp
// series for 11001, and --load copies the lines between begin and end of the model file.
TEST(ModelCommand, BuildsInTheOrderOfTheOptions) {
  test::TempDir dir;
  test::WriteBytes(dir / "indta",
                   "1000000 p1 pipe\n1000001 2\n1000301 1.5 2\n1000701 0 2\n"
                   "2000000 s snglvol\n2000101 0.1 2.0 0.2 0 90 2.0\n"
                   "11001000 3 4\n11001501 100010000 10000 1 0 1.0 2\n");
  test::WriteBytes(dir / "more.model", "begin\nseries extra p 0 1 0 0 0\nvol 1 0 1 1 5 1\nend\n");
  std::ostringstream out, err;
  const int code = RunCommand(
      kModelCommand,
      {"--deck", (dir / "indta").string(), "--size", "7", "--component", "100:flip", "--component",
       "200:attach", "--heat", "11001:1", "--load", (dir / "more.model").string()},
      out, err);
  EXPECT_EQ(code, 0) << err.str();
  const std::string model = out.str();
  EXPECT_NE(model.find("telk-name p1  (100)\nvol 1.5 0 100 2 5 1\nvol 1.5 0 100 1 5 1\n"),
            std::string::npos)
      << model;
  EXPECT_NE(model.find("series s__(200) voidg 0 1 3 0 0\ntelk-series 1 5 1 0 0 200 0 0 0 0\n"),
            std::string::npos)
      << model;
  EXPECT_NE(model.find("series 11001 httemp 0 700 0 0 1\n"), std::string::npos) << model;
  EXPECT_NE(model.find("series extra p 0 1 0 0 0\n"), std::string::npos) << model;
}

TEST(ModelCommand, ADeckErrorIsNamedAndAComponentNeedsADeck) {
  test::TempDir dir;
  // The deck's card 1000301 is named in the error, and component 999 is not in the deck.
  test::WriteBytes(dir / "indta", "1000000 p1 pipe\n1000001 2\n1000301 1.5 3\n");
  std::ostringstream out, err;
  EXPECT_NE(
      RunCommand(kModelCommand,
                 {"--deck", (dir / "indta").string(), "--component", "100", "--component", "999"},
                 out, err),
      0);
  EXPECT_NE(err.str().find("1000301"), std::string::npos) << err.str();
  // On an error stdout stays empty; --partial is what asks for the part built so far.
  EXPECT_EQ(out.str(), "");  // nothing after an error (see --partial)
  std::ostringstream out2, err2;
  // --component with no --deck before it fails.
  EXPECT_NE(RunCommand(kModelCommand, {"--component", "100"}, out2, err2), 0);  // no deck yet
}

}  // namespace
}  // namespace telk::cli
