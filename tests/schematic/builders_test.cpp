/*
 * Checks how schematic series are built from deck cards. BuildSeriesFromComponent adds a series of
 * a component's volumes to a TSchematicModel and returns it. BuildHeatStructureSeries adds a
 * series of a heat structure's volumes attached to a component series already in the model, and
 * returns nullptr when there is none. Field gathers one TVol member over a series, and kPipe is
 * the five-volume pipe that several tests start from.
 */
#include "schematic/builders.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deck/deckreader.h"
#include "shell/error.h"
#include "tempdir.h"

namespace telk {
namespace {

// field is a pointer to a double member of TVol, read from every volume in order.
std::vector<double> Field(const TSeries& series, double TVol::*field) {
  std::vector<double> values;
  for (const TVol& v : series.Volumes) values.push_back(v.*field);
  return values;
}

// Component 120, "pipe1", has 5 volumes. In each card a value is followed by the last volume it
// covers: length 1.0 for volumes 1 to 5, rise 0.5 for 1 to 2 and 0.0 for 3 to 5.
const TextLines kPipe = {
    "1200000 pipe1 pipe", "1200001 5", "1200301 1.0 5", "1200701 0.5 2", "1200702 0.0 5",
};

TEST(BuildSeriesFromComponent, PipeLengthsAndElevations) {
  TSchematicModel model;
  const TDeckCards deck(kPipe);
  TSeries& pipe = BuildSeriesFromComponent(model, deck, "120", "pipe1", {false, false, 2, 5}, '.');
  EXPECT_EQ(pipe.Name, "pipe1  (120)");
  EXPECT_EQ(pipe.SourceKind, TSourceKind::HydrodynamicVolumes);
  EXPECT_EQ(pipe.ComponentNumber, 120);
  EXPECT_EQ(Field(pipe, &TVol::Length), (std::vector<double>(5, 1.0)));
  EXPECT_EQ(Field(pipe, &TVol::DY), (std::vector<double>{0.5, 0.5, 0, 0, 0}));
  // DX is the length's horizontal share: sqrt(1.0² − 0.5²) = sqrt(0.75) for a rising volume, and
  // the full 1.0 for a flat one.
  EXPECT_DOUBLE_EQ(pipe.Volumes[0].DX, std::sqrt(0.75));
  EXPECT_EQ(pipe.Volumes[4].DX, 1.0);
  EXPECT_EQ(pipe.MaxVolumeSize, 4);  // the "Размер" position less one
  EXPECT_EQ(pipe.Volumes[0].Shape, TShape::Arrow);

  // With the first two options set, the volumes come in reverse, starting at volume 5, and the new
  // series is attached to the end of the pipe already in the model, starting where it ends.
  TSeries& flipped = BuildSeriesFromComponent(model, deck, "120", "pipe1", {true, true, 2, 5}, '.');
  EXPECT_EQ(flipped.Volumes.front().VolumeNumber, 5);
  EXPECT_EQ(flipped.AttachedTo, &pipe);
  EXPECT_EQ(flipped.AttachMode, TAttachMode::FromEnd);
  EXPECT_EQ(flipped.StartX, pipe.EndX);
}

TEST(BuildSeriesFromComponent, CardsAsRelapReadsThem) {
  struct Case {
    const char* what;
    TextLines deck;
    std::vector<double> lengths;
    std::vector<double> rises;
  };
  // Worked: "2.0,1 3.0,5 4.0,6" gives volume 1 length 2, volumes 2 to 5 length 3, volume 6 length
  // 4. The Fortran reals "1.0+1" and "5.0-1" are 10 and 0.5. A length of 0 becomes 6.0 / 2.0 = 3,
  // and for the tmdpvol 8.0 / 2.0 = 4. A card given twice takes its last value, 1.5.
  const Case cases[] = {
      {"comments, blank lines and continuations inside the cards",
       {"1200000 pipe1 pipe", "1200001 3", "* lengths", "1200301 1.0 3", "", "$ rises",
        "1200701 0.5", "+ 3"},
       {1, 1, 1},
       {0.5, 0.5, 0.5}},
      {"several pairs on one card, commas",
       {"3200000 p pipe", "3200001 6", "3200301   2.0,1  3.0,5  4.0,6", "3200701 0,6"},
       {2, 3, 3, 3, 3, 4},
       {0, 0, 0, 0, 0, 0}},
      {"Fortran reals and inline comments",
       {"1200000 p pipe", "1200001 2", "1200301 1.0+1 2 * ten", "1200701 5.0-1 2"},
       {10, 10},
       {0.5, 0.5}},
      {"a length of 0 from volume and area",
       {"1200000 p annulus", "1200001 2", "1200101 2.0 2", "1200301 0.0 2", "1200401 6.0 2"},
       {3, 3},
       {0, 0}},
      {"a single volume",
       {"1300000 s snglvol", "1300101 0.1 2.0 0.2 0.0 90.0 2.0 0.0 0.0 0"},
       {2},
       {2}},
      {"a single volume whose words run on to the next cards",
       {"1300000 \"s v\" branch", "1300001 0 0", "1300101 0.1 2.0 0.2", "1300102 0.0 90.0 2.0"},
       {2},
       {2}},
      {"a pump's cards", {"1300000 pm pump", "1300101 0.5 1.5 1.0 0 0 0.5"}, {1.5}, {0.5}},
      {"a single volume of length 0", {"1300000 t tmdpvol", "1300101 2.0 0.0 8.0 0 0 0"}, {4}, {0}},
      {"single-volume cards out of order, one given twice",
       {"1300000 s snglvol", "1300102 0.0 90.0 9.0", "1300101 0.1 2.0 0.2", "1300102 0.0 90.0 1.5"},
       {2},
       {1.5}},
  };
  for (const Case& c : cases) {
    TSchematicModel model;
    const TDeckCards deck(c.deck);
    // The component number is the first card's number over 10000: 1200000 / 10000 = 120.
    const std::string number = std::to_string(deck.Cards().front().Number / 10000);
    const TSeries& series =
        BuildSeriesFromComponent(model, deck, number, "x", {false, false, 2, 5}, ',');
    EXPECT_EQ(Field(series, &TVol::Length), c.lengths) << c.what;
    EXPECT_EQ(Field(series, &TVol::DY), c.rises) << c.what;
  }
}

TEST(BuildSeriesFromComponent, DeckErrorsLeaveTheSeriesInTheModel) {
  struct Case {
    const char* what;
    TextLines deck;
    const char* message;  // a part of it
  };
  // A null message means no error is expected. "no component card" builds from a deck lacking the
  // component asked for.
  const Case cases[] = {
      {"no component card", {"1000000 other pipe"}, nullptr},
      {"no volume count card", {"1200000 p pipe", "1200301 1.0 5"}, "1200001"},
      {"past the last volume", {"1200000 p pipe", "1200001 2", "1200301 1.0 3"}, "1200301"},
      {"elevation above the length",
       {"1200000 p pipe", "1200001 1", "1200301 1.0 1", "1200701 2.0 1"},
       "изменение высоты"},
      {"more volumes than a pipe can have", {"1300000 p pipe", "1300001 5250000"}, "1300001"},
      {"a length that is no number", {"1300000 s snglvol", "1300101 0.1 abc 0.2 0 0 0"}, "1300101"},
  };
  for (const Case& c : cases) {
    TSchematicModel model;
    const TDeckCards deck(c.deck);
    try {
      // The component asked for is 120 when the first card starts with "120" and 130 otherwise.
      // For "1000000 other pipe" that is 130, which that deck does not hold.
      BuildSeriesFromComponent(model, deck, c.deck[0].substr(0, 3) == "120" ? "120" : "130", "p",
                               {false, false, 2, 5}, '.');
      EXPECT_EQ(c.message, nullptr) << c.what;
    } catch (const Error& error) {
      ASSERT_NE(c.message, nullptr) << c.what << ": " << error.what();
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
    // Even after an error the model holds exactly one series, and no DX in it is NaN.
    ASSERT_EQ(model.Count(), 1) << c.what;
    for (const TVol& v : model.Series[0]->Volumes) EXPECT_FALSE(std::isnan(v.DX)) << c.what;
  }
}

TEST(BuildHeatStructureSeries, BesideItsComponent) {
  struct Case {
    const char* what;
    TextLines cards;
    std::vector<int> volumes;  // the component volumes copied, in order
    double share;
    std::vector<int32_t> structures;  // the structures' numbers, in order
  };
  // In each boundary card the second word is the first volume, the third the step between volumes,
  // and the seventh the last structure covered. A step of 0 puts two structures on volume 2 and
  // halves what each copies. A volume of a component not drawn (990) is skipped, yet the following
  // structures keep their numbers 2 and 3.
  const Case cases[] = {
      {"a left boundary card", {"11201501 120010000 10000 1 0 1.0 3"}, {1, 2, 3}, 1, {1, 2, 3}},
      {"with an inline comment",
       {"11201501 120010000 10000 1 0 1.0 3 * three"},
       {1, 2, 3},
       1,
       {1, 2, 3}},
      {"cards cover up to their sixth word",
       {"11201501 120010000 10000 1 0 1.0 2", "11201502 120040000 10000 1 0 1.0 4"},
       {1, 2, 4, 5},
       1,
       {1, 2, 3, 4}},
      {"an increment of 0 shares one volume",
       {"11201501 120020000 0 1 0 1.0 2"},
       {2, 2},
       0.5,
       {1, 2}},
      {"a negative increment walks back",
       {"11201501 120050000 -10000 1 0 1.0 3"},
       {5, 4, 3},
       1,
       {1, 2, 3}},
      // The request reads each structure's temperature by its number.
      {"a structure beside no drawn volume keeps the others' numbers",
       {"11201501 990010000 0 1 0 1.0 1", "11201502 120010000 10000 1 0 1.0 3"},
       {1, 2},
       1,
       {2, 3}},
  };
  for (const Case& c : cases) {
    TextLines deck = kPipe;
    deck.push_back("11201000 3 4 2 0 0.1");
    deck.insert(deck.end(), c.cards.begin(), c.cards.end());
    deck.push_back("11201600 0");
    TSchematicModel model;
    const TDeckCards cards(deck);
    TSeries& pipe =
        BuildSeriesFromComponent(model, cards, "120", "pipe1", {false, false, 2, 5}, '.');
    for (TVol& v : pipe.Volumes) v.DX = v.VolumeNumber;  // tell the volumes apart
    const TSeries* heat = BuildHeatStructureSeries(
        model, cards, 11201, {11201, "11201", "HeatStruct", {120, 1}, {11201, 0}});
    ASSERT_NE(heat, nullptr) << c.what;
    EXPECT_EQ(heat->Name, "11201");
    EXPECT_EQ(heat->AttachedTo, &pipe);
    EXPECT_EQ(heat->Shift, -10);
    EXPECT_EQ(heat->MeshPoint, 1);
    EXPECT_EQ(heat->Parameter, "httemp");
    std::vector<double> copied, expected;
    for (const TVol& v : heat->Volumes) copied.push_back(v.DX);
    for (int v : c.volumes) expected.push_back(v * c.share);
    EXPECT_EQ(copied, expected) << c.what;
    std::vector<int32_t> numbers;
    for (const TVol& v : heat->Volumes) numbers.push_back(v.VolumeNumber);
    EXPECT_EQ(numbers, c.structures) << c.what;
  }
}

TEST(BuildHeatStructureSeries, RightBoundaryAndNothingToStandBeside) {
  TextLines deck = kPipe;
  deck.insert(deck.end(),
              {"11201000 3 4 2 0 0.1", "11201601 120010000 10000 1 0 1.0 2", "11201800 0"});
  const TDeckCards cards(deck);
  TSchematicModel model;
  // The component series is not built yet, so there is nothing to attach to.
  EXPECT_EQ(BuildHeatStructureSeries(model, cards, 11201,
                                     {11201, "11201", "HeatStruct", {11201, 1}, {120, 0}}),
            nullptr);  // no component series yet
  BuildSeriesFromComponent(model, cards, "120", "pipe1", {false, false, 2, 5}, '.');
  const TSeries* heat = BuildHeatStructureSeries(
      model, cards, 11201, {11201, "11201", "HeatStruct", {11201, 1}, {120, 0}});
  ASSERT_NE(heat, nullptr);
  // With the component in the second pair the series takes the right side: Shift 10 and MeshPoint
  // 4 for this deck.
  EXPECT_EQ(heat->Shift, 10);
  EXPECT_EQ(heat->MeshPoint, 4);
  EXPECT_EQ(heat->Volumes.size(), 2u);

  // A damaged last-structure word covers no more than structure 99.
  deck.push_back("11201602 120010000 0 1 0 1.0 555300000");
  const TDeckCards damaged(deck);
  const TSeries* more = BuildHeatStructureSeries(
      model, damaged, 11201, {11201, "11201", "HeatStruct", {11201, 1}, {120, 0}});
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->Volumes.size(), 99u);
}

// Every component of every shared deck builds without an error.
TEST(BuildSeriesFromComponent, SharedDecks) {
  // The test is skipped where there are no shared decks. Every ".i" deck is parsed, and each of
  // its components except heat structures is built. Then every series must be non-empty with
  // finite DX, and every heat-structure junction is built against those series.
  const auto folder = test::SharedDir() / "decks";
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no shared decks";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".i") continue;
    const TDeck parsed = ParseDeck(ReadTextFile(entry.path()));
    const TDeckCards cards(parsed.Model.DeckText);
    TSchematicModel model;
    for (const TRelapCompVol& c : parsed.Model.Components) {
      if (c.Type == "HeatStruct") continue;
      EXPECT_NO_THROW(BuildSeriesFromComponent(model, cards, std::to_string(c.Number), c.Name,
                                               {false, true, 2, 5}, '.'))
          << entry.path().filename() << " " << c.Number;
    }
    for (const auto& series : model.Series) {
      EXPECT_FALSE(series->Volumes.empty()) << entry.path().filename() << " " << series->Name;
      for (const TVol& v : series->Volumes) EXPECT_TRUE(std::isfinite(v.DX)) << series->Name;
    }
    for (const TRelapCompJun& j : parsed.Model.Junctions) {
      if (j.Type == "HeatStruct") {
        EXPECT_NO_THROW(BuildHeatStructureSeries(model, cards, j.Number, j));
      }
    }
  }
}

}  // namespace
}  // namespace telk
