#pragma once

#include <string_view>
#include <vector>

namespace telk {

// The words of one card of a RELAP5 input deck, as views into the line.
struct TDeckCard {
  // The card number's text; empty when the line has no card word (a line of one word).
  std::string_view CardWord;
  std::vector<std::string_view> Data;  // the words after the card word
};

// Splits a deck line into words. Blanks and commas separate words; a double-quoted text
// is one word, without its quotes; a '*' or '$' outside quotes ends the card's data
// (comment). Words are trimmed of characters of code 32 or less, so a tab is not a
// separator but never stays at a word's edge. The card word is the first word when
// something follows it on the line.
void SplitDeckCard(std::string_view line, TDeckCard& card);

}  // namespace telk
