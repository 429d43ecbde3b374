#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shell/textfile.h"

namespace telk {

// One card of a deck with its data words; the words of "+" continuation lines belong to
// the card above them.
struct TCard {
  int32_t Number = 0;  // 0 when the card word is not a whole number
  std::vector<std::string> Words;
};

// The cards of a deck in order, read once: comment lines ("*", "$") and blank lines are
// not cards, and a "*" or "$" ends a card's data.
class TDeckCards {
 public:
  explicit TDeckCards(const TextLines& deck);

  const std::vector<TCard>& Cards() const { return cards_; }
  // The first card at or after `from` with that number.
  std::optional<size_t> Find(int32_t number, size_t from = 0) const;

 private:
  std::vector<TCard> cards_;
  std::unordered_map<int32_t, std::vector<size_t>> byNumber_;
};

// A real of a deck: written with a point (RELAP5's rule) or the locale's separator, with an
// exponent after "E" or "D", or Fortran-style after a bare sign ("1.0-7", "1.0+6").
std::optional<double> ParseDeckReal(std::string_view word, char localeSeparator);

}  // namespace telk
