/*
 * Builds large decks for the deck benchmark: BaseDeck joins the project's sample decks, or makes
 * up a small one, and RepeatDeck lays copies end to end with their card numbers renumbered apart.
 */
#include "deckgenerator.h"

#include <map>
#include <string>

#include "deck/decktokenizer.h"
#include "shell/numbertext.h"

namespace telk::bench {

TextLines BaseDeck(const std::filesystem::path& sharedDir) {
  TextLines deck;
  for (const char* name : {"typpwr.i", "msre_project_transient.i", "uw_rccsexp.i",
                           "lm_pwr_channel_input.i", "lm_pwr_strip_request.i"}) {
    const auto path = sharedDir / "decks" / name;
    // A missing deck is skipped; a deck is made up only when all are missing.
    if (!std::filesystem::exists(path)) continue;
    const TextLines lines = ReadTextFile(path);
    deck.insert(deck.end(), lines.begin(), lines.end());
  }
  if (deck.empty()) {
    for (int c = 1; c <= 200; ++c) {
      const std::string ccc = std::to_string(c * 10000);
      deck.push_back(ccc + " \"comp " + std::to_string(c) + "\" pipe");
      deck.push_back(std::to_string(c * 10000 + 1) + " 10");
      deck.push_back(std::to_string(c * 10000 + 101) + " 1.0,10 * areas");
      deck.push_back(std::to_string(c * 10000 + 101 + 1) + " " +
                     std::to_string(c * 1000000 + 10000) + " " +
                     std::to_string((c % 200 + 1) * 1000000) + " 0.0 0.0 0.0 0");
      deck.push_back("* comment");
    }
  }
  return deck;
}

TextLines RepeatDeck(const TextLines& base, int copies) {
  TextLines deck;
  deck.reserve(base.size() * static_cast<size_t>(copies));
  TDeckCard card;
  int32_t nextHeat = 10001;
  for (int copy = 0; copy < copies; ++copy) {
    std::map<int32_t, int32_t> heat;
    for (const std::string& line : base) {
      SplitDeckCard(line, card);
      // A card word that is no number gives 0, and the line is kept.
      const int32_t number = IntOrZero(card.CardWord);
      std::string renumbered;
      if (number >= 10000 && number < 9999999) {
        // Shifts the component by 97 per copy within 1 to 999: copy 0 is unchanged, and in copy 1
        // card 1230101 becomes 2200101.
        const int32_t component = (number / 10000 - 1 + copy * 97) % 999 + 1;
        renumbered = std::to_string(component * 10000 + number % 10000);
      } else if (number > 10000000 && number < 20000000) {
        // Each heat-structure number but its last three digits gets the next counter value,
        // running 10001 to 19999 across copies; the map is new per copy.
        auto [it, added] = heat.try_emplace(number / 1000, nextHeat);
        if (added) nextHeat = nextHeat >= 19999 ? 10001 : nextHeat + 1;
        renumbered = std::to_string(it->second * 1000 + number % 1000);
      }
      if (renumbered.empty()) {
        deck.push_back(line);
      } else {
        // Replaces the first occurrence of the card word, keeping the rest of the line.
        const size_t start = line.find(card.CardWord);
        deck.push_back(line.substr(0, start) + renumbered +
                       line.substr(start + card.CardWord.size()));
      }
    }
  }
  return deck;
}

}  // namespace telk::bench
