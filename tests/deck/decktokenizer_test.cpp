/*
 * Checks how SplitDeckCard splits one deck line into its card word and data words, covering these
 * cases: quoted names, commas, inline "*" and "$" comments, tabs, and empty or comment-only lines.
 */
#include "deck/decktokenizer.h"

#include <gtest/gtest.h>

namespace telk {
namespace {

struct Case {
  const char* line;
  const char* cardWord;
  std::vector<std::string_view> data;
};

TEST(SplitDeckCard, WordsAsRelapReadsThem) {
  const Case cases[] = {
      {"1000000 pipe1 pipe", "1000000", {"pipe1", "pipe"}},
      {"  1000000   pipe  ", "1000000", {"pipe"}},
      {"1000000", "", {}},  // one word: no card word
      {"1820000   \" mn feed\"   tmdpvol", "1820000", {"mn feed", "tmdpvol"}},
      {"1031101   0.000000,  1.311909", "1031101", {"0.000000", "1.311909"}},
      {"3200301   2.1353,1  2.18328,5", "3200301", {"2.1353", "1", "2.18328", "5"}},
      {"1000101 1.0 2.0 * inline comment", "1000101", {"1.0", "2.0"}},
      {"1000101 1.0$comment", "1000101", {"1.0"}},
      {"1000000 \"a*b $c\" pipe", "1000000", {"a*b $c", "pipe"}},
      {"1000000 \"open name", "1000000", {"open name"}},
      {"* comment line", "", {}},
      {"$ comment line", "", {}},
      {"= title words", "=", {"title", "words"}},
      {"1000000\tpipe1 pipe", "1000000\tpipe1", {"pipe"}},  // a tab is no separator
      {"1000000 pipe1\t", "1000000", {"pipe1"}},            // a trailing tab is trimmed
      {"1000000 $", "1000000", {}},
      {"", "", {}},
  };
  // One card is reused across all cases, so each call must replace the card word and data left by
  // the previous line; the empty line after "1000000 $" expects both empty again.
  TDeckCard card;
  for (const auto& c : cases) {
    SplitDeckCard(c.line, card);
    EXPECT_EQ(card.CardWord, c.cardWord) << c.line;
    EXPECT_EQ(card.Data, c.data) << c.line;
  }
}

}  // namespace
}  // namespace telk
