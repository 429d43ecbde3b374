/*
 * Scans a deck in fixed passes, in the order Run gives: card numbers of every line, components and
 * junctions, heat structure geometry cards, their boundary cards, then the junction table. Every
 * pass reads cardNumbers_, which holds each line's card number or 0. The passes share the scratch
 * card card_, whose views into the owned deck text each Split replaces. Components and their table
 * rows are added in step.
 */
#include "deck/deckreader.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

#include "deck/componenttable.h"
#include "deck/decktokenizer.h"
#include "shell/numbertext.h"

namespace telk {
namespace {

constexpr std::array<std::string_view, 11> kComponentTypes = {
    "snglvol", "tmdpvol", "pipe",     "annulus", "branch", "separatr",
    "turbine", "eccmix",  "jetmixer", "pump",    "accum"};

bool IsComponentType(std::string_view type) {
  return std::find(kComponentTypes.begin(), kComponentTypes.end(), type) != kComponentTypes.end();
}

// The text without its last n characters (empty when it is not longer than n).
std::string_view DropLast(std::string_view text, size_t n) {
  return text.size() > n ? text.substr(0, text.size() - n) : std::string_view();
}

// A connection code occupies a range of 100 .. 99901 after division by 10000.
bool IsConnectionValue(int32_t value) {
  // The code 100010000 gives a head of 10001 and passes; a six-digit code such as 100000 gives 10
  // and fails.
  const int32_t head = value / 10000;
  return head >= 100 && head <= 99901;
}

// Where each card number stands in the deck, for the pump and accumulator searches.
class CardIndex {
 public:
  explicit CardIndex(const std::vector<int32_t>& cardNumbers) {
    for (size_t i = 0; i < cardNumbers.size(); ++i) {
      if (cardNumbers[i] != 0) entries_.emplace_back(cardNumbers[i], i);
    }
    std::sort(entries_.begin(), entries_.end());
  }

  // The first line at or after `from` whose card number is `number`.
  std::optional<size_t> FindFrom(int32_t number, size_t from) const {
    // Pairs sort by number, then line, so the lower bound of (number, from) is the first line of
    // that number at or after from. Past its last line the bound lands on another number and
    // nothing is found.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), std::pair{number, from});
    if (it == entries_.end() || it->first != number) return std::nullopt;
    return it->second;
  }

 private:
  std::vector<std::pair<int32_t, size_t>> entries_;
};

class DeckParser {
 public:
  explicit DeckParser(TextLines lines) { deck_.Model.DeckText = std::move(lines); }

  TDeck Run() {
    ReadCardNumbers();
    FindComponentsAndJunctions();
    FindHeatStructures();
    FindHeatStructureBoundaries();
    deck_.JunctionTable = MakeJunctionTable(deck_.Model.Junctions);
    return std::move(deck_);
  }

 private:
  const TextLines& Lines() const { return deck_.Model.DeckText; }

  void Split(size_t line) { SplitDeckCard(Lines()[line], card_); }

  void ReadCardNumbers() {
    cardNumbers_.resize(Lines().size());
    for (size_t i = 0; i < Lines().size(); ++i) {
      Split(i);
      // Blank, comment and one-word lines have an empty card word and get 0, which no later pass
      // and not the index takes as a card.
      cardNumbers_[i] = IntOrZero(card_.CardWord);
    }
  }

  void AddComponent(TRelapCompVol component, std::vector<std::string> tableRow) {
    deck_.Model.Components.push_back(std::move(component));
    deck_.ComponentTable.push_back(std::move(tableRow));
  }

  // The end named by the first data word of a searched card; (0, 0) when that word is
  // the last one on its line.
  TComponentEnd EndOnCard(size_t line) {
    Split(line);
    return FirstDataWordIsWhole(card_) ? DecodeConnectionCode(card_.Data[0]) : TComponentEnd{};
  }

  std::optional<size_t> FindCard(int32_t number, size_t from) {
    // Built from cardNumbers_ on the first search and kept, so every line's number must be read by
    // then.
    if (!index_) index_.emplace(cardNumbers_);
    return index_->FindFrom(number, from);
  }

  void AddPumpAndAccumulatorJunctions(int32_t b, const std::string& name, const std::string& type,
                                      size_t line) {
    auto& junctions = deck_.Model.Junctions;
    // For component 5 the searched cards are 51101 for an accumulator and 50108 and 50109 for a
    // pump, only from its own line onward. A card not found adds nothing.
    if (type == "accum") {
      if (const auto card = FindCard(b * 10000 + 1101, line)) {
        junctions.push_back({b, name, "accum", {b, 0}, EndOnCard(*card)});
      }
    } else if (type == "pump") {
      if (const auto card = FindCard(b * 10000 + 108, line)) {
        junctions.push_back({b, name, "pump", {b, 0}, EndOnCard(*card)});
      }
      if (const auto card = FindCard(b * 10000 + 109, line)) {
        junctions.push_back({b, name, "pump", EndOnCard(*card), {b, 1}});
      }
    }
  }

  void FindComponentsAndJunctions() {
    deck_.ComponentTable.push_back(ComponentTableHeader());
    for (size_t i = 0; i < Lines().size(); ++i) {
      const int32_t number = cardNumbers_[i];
      if (number < 10000 || number >= 9999999) continue;
      Split(i);
      const int32_t b = IntOrZero(DropLast(card_.CardWord, 4));
      size_t junctionWords = 0;  // index of the data word where a junction's codes start
      // Card numbers from 10000 to 9999998 reach here, and b is the card word less its last four
      // characters, e.g. 123 for 1230101. A card CCC0000 such as 1230000 names a component: two
      // words are name and type, one word is the type alone, and junction codes on it start after
      // them.
      if (b >= 1 && b <= 999 && b * 10000 == number) {
        const size_t count = card_.Data.size();
        const std::string name(count >= 2 ? card_.Data[0] : std::string_view());
        const std::string type(count >= 2   ? card_.Data[1]
                               : count == 1 ? card_.Data[0]
                                            : std::string_view());
        junctionWords = std::min<size_t>(count, 2);
        if (IsComponentType(type)) {
          AddComponent({b, name, type}, {std::to_string(b), name, type});
          AddPumpAndAccumulatorJunctions(b, name, type, i);
          Split(i);  // the searches reused the card
        }
      }
      const auto& data = card_.Data;
      // The first code counts only when another word follows it.
      const std::string_view w1 = junctionWords + 1 < data.size() ? data[junctionWords] : "";
      const std::string_view w2 = junctionWords + 1 < data.size() ? data[junctionWords + 1] : "";
      // Any such card whose two words at that place both look like connection codes, e.g.
      // 122010000 124000000, becomes a junction numbered b.
      if (IsConnectionValue(IntOrZero(w1)) && IsConnectionValue(IntOrZero(w2))) {
        deck_.Model.Junctions.push_back({b, "Jun " + std::to_string(b), "Unknow",
                                         DecodeConnectionCode(w1), DecodeConnectionCode(w2)});
      }
    }
  }

  void FindHeatStructures() {
    for (size_t i = 0; i < Lines().size(); ++i) {
      const int32_t number = cardNumbers_[i];
      // Geometry cards 1CCCG000.
      if (number <= 10000000 || number >= 20000000 || number % 1000 != 0) continue;
      Split(i);
      const std::string_view written = DropLast(card_.CardWord, 3);
      // h drops the last three digits, e.g. 11001 for 11001000. The name column keeps the card
      // word as written, less its last three characters.
      const int32_t h = number / 1000;
      AddComponent({h, "Heat " + std::to_string(h), "HeatStruct"},
                   {std::to_string(h), std::string(written), "HeatStruct"});
    }
  }

  void FindHeatStructureBoundaries() {
    std::unordered_map<int32_t, int> componentsByNumber;
    // A number with several components gets one junction per component for each of its boundary
    // cards.
    for (const TRelapCompVol& c : deck_.Model.Components) ++componentsByNumber[c.Number];

    for (size_t i = 0; i < Lines().size(); ++i) {
      const int32_t number = cardNumbers_[i];
      if (number <= 10000000 || number >= 20000000) continue;
      const int32_t h = number / 1000;
      const int32_t s = number % 1000;
      // The last three digits pick the side: 501 to 599 is left, 601 to 699 is right, and 500 or
      // 600 is neither.
      const bool left = s > 500 && s < 600;
      const bool right = s > 600 && s < 700;
      if (!left && !right) continue;
      const auto found = componentsByNumber.find(h);
      if (found == componentsByNumber.end()) continue;
      Split(i);
      if (!FirstDataWordIsWhole(card_)) continue;
      // d is the first data word less its last six characters, e.g. 100 for 100010000. A left card
      // joins (d, 1) to (h, 0), a right card joins (h, 1) to (d, 0).
      const int32_t d = IntOrZero(DropLast(card_.Data[0], 6));
      if (d <= 0) continue;
      const TComponentEnd from = left ? TComponentEnd{d, 1} : TComponentEnd{h, 1};
      const TComponentEnd to = left ? TComponentEnd{h, 0} : TComponentEnd{d, 0};
      for (int k = 0; k < found->second; ++k) {
        deck_.Model.Junctions.push_back({h, std::to_string(h), "HeatStruct", from, to});
      }
    }
  }

  TDeck deck_;
  std::vector<int32_t> cardNumbers_;
  std::optional<CardIndex> index_;
  TDeckCard card_;
};

}  // namespace

TComponentEnd DecodeConnectionCode(std::string_view code) {
  const size_t n = code.size();
  // The volume is the two characters six from the end, and the face is the last character when it
  // is 1 to 6. "100010003" gives component 100, volume 1 and face 3; six or fewer characters give
  // face 0.
  const size_t volumeStart = n > 6 ? n - 6 : 0;
  const char last = n > 6 ? code.back() : '0';
  const int32_t face = last >= '1' && last <= '6' ? last - '0' : 0;
  return {IntOrZero(DropLast(code, 6)), IntOrZero(code.substr(volumeStart, 2)), face};
}

TDeck ParseDeck(TextLines lines) { return DeckParser(std::move(lines)).Run(); }

}  // namespace telk
