/*
 * Reads a deck's lines once into numbered cards for lookup by number. Comment and blank lines are
 * dropped, and a "+" line adds its words to the card above. byNumber_ lists each number's
 * positions in ascending order, which Find's binary search needs.
 */
#include "deck/deckcards.h"

#include <algorithm>

#include "deck/decktokenizer.h"
#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {

TDeckCards::TDeckCards(const TextLines& deck) {
  TDeckCard split;
  for (const std::string& line : deck) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '*' || trimmed[0] == '$') continue;
    if (trimmed[0] == '+') {
      if (cards_.empty()) continue;
      // Without the blank, "+x y" would make "+x" the card word and lose x. The views in split
      // point into this string and are copied into Words at once.
      const std::string continued = "+ " + std::string(trimmed.substr(1));  // "+" as its card word
      SplitDeckCard(continued, split);
      auto& words = cards_.back().Words;
      for (std::string_view word : split.Data) words.emplace_back(word);
      continue;
    }
    SplitDeckCard(trimmed, split);
    TCard card;
    // A line of one word has no card word, so the whole trimmed line is the number: "100" alone
    // gives card 100 with no words.
    card.Number = IntOrZero(split.CardWord.empty() ? trimmed : split.CardWord);
    for (std::string_view word : split.Data) card.Words.emplace_back(word);
    cards_.push_back(std::move(card));
  }
  for (size_t i = 0; i < cards_.size(); ++i) byNumber_[cards_[i].Number].push_back(i);
}

std::optional<size_t> TDeckCards::Find(int32_t number, size_t from) const {
  const auto found = byNumber_.find(number);
  if (found == byNumber_.end()) return std::nullopt;
  const auto it = std::lower_bound(found->second.begin(), found->second.end(), from);
  if (it == found->second.end()) return std::nullopt;
  return *it;
}

std::optional<double> ParseDeckReal(std::string_view word, char localeSeparator) {
  word = Trim(word);
  std::string text(word);
  for (char& c : text) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  // A sign after a digit or point, with no "e" before it, starts a Fortran exponent.
  for (size_t i = 1; i < text.size(); ++i) {
    // Only the first such sign gets an "e": "1.0-7" becomes "1.0e-7", while "1.0D-7" (already
    // "1.0e-7" here) and a leading sign are left alone.
    if ((text[i] == '+' || text[i] == '-') && text[i - 1] != 'e' && text[i - 1] != 'E') {
      text.insert(i, 1, 'e');
      break;
    }
  }
  if (auto value = ParseReal(text, '.')) return value;
  if (localeSeparator != '.') return ParseReal(text, localeSeparator);
  return std::nullopt;
}

}  // namespace telk
