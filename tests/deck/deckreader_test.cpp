#include "deck/deckreader.h"

#include <gtest/gtest.h>

#include "deck/componenttable.h"

namespace telk {
namespace {

TDeck Parse(TextLines lines) { return ParseDeck(std::move(lines)); }

using Components = std::vector<TRelapCompVol>;
using Junctions = std::vector<TRelapCompJun>;

TEST(ParseDeck, ComponentCards) {
  struct Case {
    const char* line;
    Components components;
  };
  const Case cases[] = {
      {"1000000 pipe1 pipe", {{100, "pipe1", "pipe"}}},
      {"1000000 PIPE1 PIPE", {}},  // type words are case-sensitive
      {"1000000 pipe", {{100, "", "pipe"}}},
      {"1820000   \" mn feed\"   tmdpvol", {{182, "mn feed", "tmdpvol"}}},
      {"0010000 first snglvol", {{1, "first", "snglvol"}}},
      {"1050000 j1 sngljun", {}},  // junction components are not volumes
      {"* 1000000 pipe1 pipe", {}},
      {"= 1000000 pipe1 pipe", {}},
      {"+ 1000000 pipe1 pipe", {}},
      {"1000000\tpipe1 pipe", {}},  // a tab spoils the card number
      {"10000000 big pipe", {}},
      {"9990000 last annulus", {{999, "last", "annulus"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse({c.line}).Model.Components, c.components) << c.line;
  }
}

TEST(ParseDeck, JunctionCards) {
  struct Case {
    const char* line;
    Junctions junctions;
  };
  const Case cases[] = {
      {"1050101 100010000 200000000 0.01 0. 0. 0",
       {{105, "Jun 105", "Unknow", {100, 1}, {200, 0}}}},
      {"1050101 0.5 1.0", {}},
      {"1050101 100010000", {}},  // the first code must be followed by another word
      {"1050101,100010000,200000000", {{105, "Jun 105", "Unknow", {100, 1}, {200, 0}}}},
      // The new form CCCVV000F still reads its volume from the two digits after CCC.
      {"1050101 555010001 200000000", {{105, "Jun 105", "Unknow", {555, 1, 1}, {200, 0}}}},
      // On a component card the codes follow the type word.
      {"1050000 j1 sngljun 100010000 200000000 1.0",
       {{105, "Jun 105", "Unknow", {100, 1}, {200, 0}}}},
      {"1010101 1010000 2010000", {{101, "Jun 101", "Unknow", {1, 1}, {2, 1}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parse({c.line}).Model.Junctions, c.junctions) << c.line;
  }
}

TEST(ParseDeck, PumpsAndAccumulatorsGetAtMostTheirJunctions) {
  const TDeck deck = Parse({
      "3000108 299010000 1.0",  // before the component card: not found
      "3000000 pmp pump",
      "3000108 299010000 1.0",
      "3000109 301000000 1.0",
      "3000108 288010000 1.0",
      "3000109 302000000 1.0",
      "4000000 acc accum",
      "4001101 401000000",  // the code is the last word: end (0, 0)
      "5000000 p2 pump",
      "5000108 100010000 $ inlet",
      "5000109 200010000* outlet",
      "6000000 a2 accum",
      "6001101 600010000 $ into the line",
  });
  const Junctions expected = {
      // Each data card also passes the junction test if its words look like codes:
      // only the pump's own cards whose second word is a code do; none here.
      {300, "pmp", "pump", {300, 0}, {299, 1}},
      {300, "pmp", "pump", {301, 0}, {300, 1}},
      {400, "acc", "accum", {400, 0}, {0, 0}},
      // An inline comment after the code leaves the code whole.
      {500, "p2", "pump", {500, 0}, {100, 1}},
      {500, "p2", "pump", {200, 1}, {500, 1}},
      {600, "a2", "accum", {600, 0}, {600, 1}},
  };
  EXPECT_EQ(deck.Model.Junctions, expected);
}

TEST(ParseDeck, HeatStructuresAndBoundaries) {
  const TDeck deck = Parse({
      "1000000 pipe1 pipe", "11001000 5 3 2 0 0.1", "11001501 100010000 0 1 1 2.0 5",
      "11001601 200000000 0 1 1 2.0 5",
      "11001601 0 0 1 1 2.0 5",        // no boundary volume
      "11001510 300010000",            // the code is the last word
      "11002501 100010000 0 1 1 2.0",  // no such heat structure
      "11001502 100010000 $ left",     // a comment after the code: the code counts
  });
  const Components components = {{100, "pipe1", "pipe"}, {11001, "Heat 11001", "HeatStruct"}};
  EXPECT_EQ(deck.Model.Components, components);
  const Junctions junctions = {
      {11001, "11001", "HeatStruct", {100, 1}, {11001, 0}},
      {11001, "11001", "HeatStruct", {11001, 1}, {200, 0}},
      {11001, "11001", "HeatStruct", {100, 1}, {11001, 0}},
  };
  EXPECT_EQ(deck.Model.Junctions, junctions);
  EXPECT_EQ(deck.ComponentTable[2], (std::vector<std::string>{"11001", "11001", "HeatStruct"}));
}

TEST(ParseDeck, TablesShowWhatTheModelHolds) {
  TDeck deck = Parse({
      "2000000 two branch",
      "1000000 one pipe",
      "010001000 1 1 1",  // written with a leading zero: the table shows it so
      "1050101 100010000 200000000 0.01",
  });
  SortComponentTable(deck.ComponentTable);
  const TTableRows components = {
      {"№№", "Имя", "Тип"},
      {"100", "one", "pipe"},
      {"200", "two", "branch"},
      {"10001", "010001", "HeatStruct"},
  };
  EXPECT_EQ(deck.ComponentTable, components);
  const TTableRows junctions = {
      {"Номер", "Имя", "Тип", "Из (вход)", "В  (выход)"},
      {"105", "Jun 105", "Unknow", "200   0", "100   1"},
  };
  EXPECT_EQ(deck.JunctionTable, junctions);
}

TEST(ParseDeck, EmptyAndDamagedInputNeverFail) {
  EXPECT_EQ(Parse({}).ComponentTable, (TTableRows{ComponentTableHeader()}));
  EXPECT_EQ(Parse({}).JunctionTable.size(), 1u);

  std::string binary;
  for (int i = 0; i < 100000; ++i) binary.push_back(static_cast<char>((i * 7919) % 256));
  EXPECT_NO_THROW(Parse(SplitLines(binary)));

  std::string enormous(20'000'000, '1');
  enormous[7] = ' ';
  EXPECT_TRUE(Parse({enormous}).Model.Components.empty());

  // A deck cut in the middle of a card: the partial card still reads as far as it goes.
  const TDeck cut = Parse({"1000000 pipe1 pipe", "1050101 100010000 2000"});
  EXPECT_EQ(cut.Model.Components.size(), 1u);
  EXPECT_TRUE(cut.Model.Junctions.empty());
}

TEST(DecodeConnectionCode, ComponentAndVolume) {
  const std::pair<const char*, TComponentEnd> cases[] = {
      {"100010000", {100, 1}},
      {"100000000", {100, 0}},
      {"1010000", {1, 1}},
      {"555010001", {555, 1, 1}},
      {"555010002", {555, 1, 2}},
      {"abc010000", {0, 1}},
      {"0", {0, 0}},
      {"", {0, 0}},
  };
  for (const auto& [code, end] : cases) EXPECT_EQ(DecodeConnectionCode(code), end) << code;
}

TEST(IsOutletEnd, ByVolumeOrByFace) {
  const std::pair<TComponentEnd, bool> cases[] = {
      {{100, 0}, false},   {{100, 1}, true},     {{555, 1, 1}, false}, {{555, 1, 2}, true},
      {{555, 0, 2}, true}, {{555, 3, 3}, false}, {{555, 3, 4}, true},
  };
  for (const auto& [end, outlet] : cases)
    EXPECT_EQ(IsOutletEnd(end), outlet) << end.Volume << " " << end.Face;
}

}  // namespace
}  // namespace telk
