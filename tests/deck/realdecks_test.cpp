// The reader on public decks written by RELAP5 users (skipped when they are absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "../support/tempdir.h"
#include "deck/componenttable.h"
#include "deck/deckreader.h"

namespace telk {
namespace {

// Shared decks live in the "decks" folder of the shared test directory.
std::filesystem::path Deck(const std::string& name) { return test::SharedDir() / "decks" / name; }

// The macro is a bare if statement, so it takes the semicolon written after it and must open a
// test body.
#define SKIP_WITHOUT(path) \
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared deck " << (path)

// Gives the first component with that number, or nullptr; the pointer is into the deck, which must
// outlive it.
const TRelapCompVol* FindComponent(const TDeck& deck, int32_t number) {
  const auto& list = deck.Model.Components;
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const TRelapCompVol& c) { return c.Number == number; });
  return it == list.end() ? nullptr : &*it;
}

// Collects every junction with this number and type, in the model's order.
std::vector<TRelapCompJun> JunctionsOf(const TDeck& deck, int32_t number, const std::string& type) {
  std::vector<TRelapCompJun> found;
  for (const auto& j : deck.Model.Junctions) {
    if (j.Number == number && j.Type == type) found.push_back(j);
  }
  return found;
}

// Every component card a RELAP5 user would recognise, found by a plain pattern.
size_t CountComponentCards(const TextLines& lines) {
  // The pattern takes optional leading zeros, a component number of 1 to 999 followed by 0000, a
  // quoted or plain name, and one of the listed hydrodynamic types as a whole word; "1820000   \"
  // mn feed\"   tmdpvol" matches as component 182. Heat structures never match, so only
  // hydrodynamic components are counted.
  static const std::regex card(
      R"(^\s*0*([1-9][0-9]{0,2})0000\s+("[^"]*"|\S+)\s+(snglvol|tmdpvol|pipe|annulus|branch|separatr|turbine|eccmix|jetmixer|pump|accum)\b.*)");
  return static_cast<size_t>(std::count_if(
      lines.begin(), lines.end(), [](const std::string& l) { return std::regex_match(l, card); }));
}

class RealDeck : public testing::TestWithParam<std::string> {};

TEST_P(RealDeck, EveryComponentCardIsFoundAndTheTableIsOrdered) {
  const auto path = Deck(GetParam());
  SKIP_WITHOUT(path);
  TextLines lines = ReadTextFile(path);
  // Counted before the lines are moved into ParseDeck.
  const size_t cards = CountComponentCards(lines);
  TDeck deck = ParseDeck(std::move(lines));
  size_t hydrodynamic = 0;
  // HeatStruct components are left out to match what the pattern counts.
  for (const auto& c : deck.Model.Components) hydrodynamic += c.Type != "HeatStruct";
  EXPECT_EQ(hydrodynamic, cards);

  SortComponentTable(deck.ComponentTable);
  // The table has the header row plus one row per component.
  ASSERT_EQ(deck.ComponentTable.size(), deck.Model.Components.size() + 1);
  // Starting at 2 compares each data row with the one before it and skips the header; std::stoi
  // needs every number cell in these decks to start with digits.
  for (size_t r = 2; r < deck.ComponentTable.size(); ++r) {
    EXPECT_LE(std::stoi(deck.ComponentTable[r - 1][0]), std::stoi(deck.ComponentTable[r][0]));
  }
  EXPECT_EQ(deck.JunctionTable.size(), deck.Model.Junctions.size() + 1);
}

INSTANTIATE_TEST_SUITE_P(SharedDecks, RealDeck,
                         testing::Values("typpwr.i", "msre_project_transient.i", "uw_rccsexp.i",
                                         "lm_pwr_channel_input.i", "lm_pwr_strip_request.i"));

TEST(RealDecks, PlantDeckWithQuotedNamesPumpsAndAccumulators) {
  const auto path = Deck("typpwr.i");
  SKIP_WITHOUT(path);
  const TDeck deck = ParseDeck(ReadTextFile(path));

  const TRelapCompVol* feed = FindComponent(deck, 182);
  ASSERT_NE(feed, nullptr);
  EXPECT_EQ(feed->Name, "mn feed");
  EXPECT_EQ(feed->Type, "tmdpvol");

  // The pump's two junctions, in deck order: from 112's outlet into 113, then from 113's outlet
  // into 114.
  const std::vector<TRelapCompJun> pump = {
      {113, "ipump", "pump", {113, 0}, {112, 1}},
      {113, "ipump", "pump", {114, 0}, {113, 1}},
  };
  EXPECT_EQ(JunctionsOf(deck, 113, "pump"), pump);
  EXPECT_EQ(JunctionsOf(deck, 209, "pump").size(), 2u);
  // The accumulator gets one junction, from its own inlet end to component 116's inlet end.
  const std::vector<TRelapCompJun> accumulator = {{190, "intaccum", "accum", {190, 0}, {116, 0}}};
  EXPECT_EQ(JunctionsOf(deck, 190, "accum"), accumulator);
  EXPECT_EQ(JunctionsOf(deck, 290, "accum").size(), 1u);
}

TEST(RealDecks, HeatStructureGroupsAndBoundaries) {
  const auto path = Deck("lm_pwr_channel_input.i");
  SKIP_WITHOUT(path);
  const TDeck deck = ParseDeck(ReadTextFile(path));
  size_t heat = 0;
  for (const auto& c : deck.Model.Components) heat += c.Type == "HeatStruct";
  // The channel deck holds exactly one heat-structure group but at least one boundary.
  EXPECT_EQ(heat, 1u);
  size_t boundaries = 0;
  for (const auto& j : deck.Model.Junctions) boundaries += j.Type == "HeatStruct";
  EXPECT_GE(boundaries, 1u);
}

}  // namespace
}  // namespace telk
