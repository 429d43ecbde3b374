/*
 * Checks that RequestFileLines writes a request as the lines of a strip deck and that
 * ReadRequestFile reads such lines into a TRequest. Both take the decimal separator to use.
 * Reading appends items to those already in the request, returns false when there is no title
 * line, and throws Error at a number it cannot read. The cases cover decks written here and decks
 * laid out by hand.
 */
#include "request/requestfile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/error.h"

namespace telk {
namespace {

TRequest OneItem() {
  TRequest request;
  request.RequestItems = {MakeQueryItem("p", "100010000", 1, 0)};
  return request;
}

TEST(RequestFile, WrittenAsAStripDeck) {
  TRequest request = OneItem();
  request.RequestItems.push_back(MakeQueryItem("tempf", "200010000", 0.1f, -273.15f));
  // The layout is: a title, a time line with start, end, 1.0 and shift, then cards from 1001, one
  // per item. Each card is followed by a "*" line with its multiplier and addend, printed at float
  // precision, so 0.1f shows as 0.100000001490116. A "." line ends the deck.
  EXPECT_EQ(RequestFileLines(request, '.'),
            (TextLines{"= strip problem", "*  0   99999   1.0 0", "100 strip fmtout", "103 0",
                       "1001  p 100010000 * ", "* 1   0", "1002  tempf 200010000 * ",
                       "* 0.100000001490116   -273.149993896484", "."}));
  request.StartTime = 0.5f;
  request.ShiftTime = 5;
  // With ',' as separator the start is written "0,5", and the shift is the last word of the time
  // line.
  EXPECT_EQ(RequestFileLines(request, ',')[1], "*  0,5   99999   1.0 5");
}

TEST(RequestFile, ReadsBackWhatItWrote) {
  TRequest saved = OneItem();
  saved.RequestItems.push_back(MakeQueryItem("tempf", "200010000", 0.1f, -273.15f));
  saved.ShiftTime = 5;
  saved.EndTime = 12.5f;
  for (const char sep : {'.', ','}) {
    TRequest read;
    ASSERT_TRUE(ReadRequestFile(RequestFileLines(saved, sep), sep, read));
    EXPECT_EQ(read.RequestItems, saved.RequestItems);
    // The start written was the default, 0.
    EXPECT_EQ(read.StartTime, 0);
    EXPECT_EQ(read.EndTime, 12.5f);
    EXPECT_EQ(read.ShiftTime, 5);  // the shift comes back as it was saved
    // Opening again appends.
    ASSERT_TRUE(ReadRequestFile(RequestFileLines(saved, sep), sep, read));
    EXPECT_EQ(read.RequestItems.size(), 4u);
  }
}

TEST(RequestFile, ReadsLinesAsTheyCome) {
  struct Case {
    const char* what;
    TextLines lines;
    std::vector<std::string> items;  // display text, multiplier, addend
    float end;
  };
  // Items are compared as display text, multiplier and addend, the last two cut to integers. The
  // end comes from the time line's second number, or is 99999 when the deck has none. "2,5" and
  // "2,0" are read although '.' is passed, so the other separator is accepted as well.
  const Case cases[] = {
      {"third word ignored, extra words after the code",
       {"= x", "*  1   50   7.5 0", "1001  p 1 * extra", "* 2   3"},
       {"p 1|2|3"},
       50},
      {"cards 1001 and 5000 read, 1000 skipped",
       {"=", "*  0 9 1.0 0", "1000 q 1", "* 4 4", "1001 a 1", "* 1 0", "5000 b 2", "* 1 0"},
       {"a 1|1|0", "b 2|1|0"},
       9},
      {"blank lines and other cards before the coefficients",
       {"  = x", "", "* 0 9 1.0 0", "1001 a 1", "", "103 0", "  * 2 1"},
       {"a 1|2|1"},
       9},
      {"a strip deck of a user: no time line, no coefficient lines",
       {"=strip_input", "", "0000100 strip fmtout", "103 0", "1001 p 555010000", "1002 p 555020000",
        "* ", "."},
       {"p 555010000|1|0", "p 555020000|1|0"},
       99999},
      {"a comment that is not two numbers",
       {"= x", "* 0 9 1.0 0", "* Variables", "1001 a 1", "* pressure at the inlet", "1002 b 2",
        "* 3 4"},
       {"a 1|1|0", "b 2|3|4"},
       9},
      {"the last card without a comment line", {"= x", "* 0 9 1.0 0", "1001 a 1"}, {"a 1|1|0"}, 9},
      {"numbers with the other separator",
       {"= x", "* 0 2,5 1.0 0", "1001 a 1", "* 2,0 1"},
       {"a 1|2|1"},
       2.5f},
      {"a comment after the title that is no time line",
       {"= x", "*crdno  what", "1001 a 1", "* inlet"},
       {"a 1|1|0"},
       99999},
  };
  for (const Case& c : cases) {
    TRequest request;
    ASSERT_TRUE(ReadRequestFile(c.lines, '.', request)) << c.what;
    std::vector<std::string> items;
    for (const auto& item : request.RequestItems) {
      items.push_back(item.DisplayText + "|" + std::to_string(int(item.Multiplier)) + "|" +
                      std::to_string(int(item.Addend)));
    }
    EXPECT_EQ(items, c.items) << c.what;
    EXPECT_EQ(request.EndTime, c.end) << c.what;
  }
}

TEST(RequestFile, NumbersThatDoNotReadEndTheReading) {
  struct Case {
    const char* what;
    TextLines lines;
    const char* error;
    size_t itemsKept;
  };
  // The message quotes the field that failed. itemsKept counts the items added before the throw:
  // the bad addend of card 1002 leaves card 1001's item in place.
  const Case cases[] = {
      {"a time number", {"= x", "* 0 abc 1.0 0", "1001 a 1", "* 2 1"}, "'abc'", 0},
      {"a time line cut short", {"= x", "* 0 9", "1001 a 1"}, "''", 0},
      {"an addend", {"= x", "* 0 9 1.0 0", "1001 a 1", "* 2 1", "1002 b 2", "* 2 x"}, "'x'", 1},
      {"a multiplier alone", {"= x", "1001 a 1", "* 2"}, "''", 0},
      {"not a number", {"= x", "1001 a 1", "* nan 1"}, nullptr, 1},
      {"beyond single precision", {"= x", "1001 a 1", "* 1 1e39"}, "'1e39'", 0},
  };
  for (const Case& c : cases) {
    TRequest request;
    if (c.error == nullptr) {
      EXPECT_TRUE(ReadRequestFile(c.lines, '.', request)) << c.what;  // a plain comment
    } else {
      try {
        ReadRequestFile(c.lines, '.', request);
        ADD_FAILURE() << c.what;
      } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(c.error) + " is not a valid floating point value")
            << c.what;
      }
    }
    EXPECT_EQ(request.RequestItems.size(), c.itemsKept) << c.what;
  }
}

TEST(RequestFile, WithoutTitleLineNothingChanges) {
  TRequest request = OneItem();
  // Without a "=" title line nothing is read and the request keeps its one item. The same holds
  // for no lines at all.
  EXPECT_FALSE(ReadRequestFile({"1001 a 1", "* 1 0"}, '.', request));
  EXPECT_EQ(request.RequestItems.size(), 1u);
  EXPECT_FALSE(ReadRequestFile({}, '.', request));
}

TEST(RequestFile, TheSharedStripDeckReadsEveryItem) {
  const auto path = std::filesystem::path(TELK_SHARED_DIR) / "decks" / "lm_pwr_strip_request.i";
  // The test is skipped where the shared decks directory has no such file.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared deck " << path;
  TRequest request;
  ASSERT_TRUE(ReadRequestFile(ReadTextFile(path), '.', request));
  ASSERT_EQ(request.RequestItems.size(), 150u);
  EXPECT_EQ(request.RequestItems.front().DisplayText, "p 555010000");
  EXPECT_EQ(request.RequestItems.back().DisplayText, "rho 555500000");
  for (const auto& item : request.RequestItems) EXPECT_EQ(item.Multiplier, 1.0f);
}

}  // namespace
}  // namespace telk
