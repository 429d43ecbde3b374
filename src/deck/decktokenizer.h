#pragma once

#include <string_view>
#include <vector>

namespace telk {

// The words of one card of a RELAP5 input deck, as views into the line.
struct TDeckCard {
  // The card number's text; empty when the line has no card word (a line of one word).
  std::string_view CardWord;
  std::vector<std::string_view> Data;  // the words after the card word
  bool CommentFollows = false;         // a '*' or '$' cut the data short
};

// Whether the card's first data word stands whole in the line: another word follows it,
// or an inline comment does (a word at the very end of the line does not count).
inline bool FirstDataWordIsWhole(const TDeckCard& card) {
  return card.Data.size() >= 2 || (card.Data.size() == 1 && card.CommentFollows);
}

// Splits a deck line into words. Blanks and commas separate words; a double-quoted text
// is one word, without its quotes; a '*' or '$' outside quotes ends the card's data
// (comment). Words are trimmed of characters of code 32 or less, so a tab is not a
// separator but never stays at a word's edge. The card word is the first word when
// something follows it on the line.
void SplitDeckCard(std::string_view line, TDeckCard& card);

}  // namespace telk
