/*
 * Checks reading and writing of model files. LoadModelFile reads text lines into series and their
 * volumes using the given decimal separator and appends them to the model. It returns notes on
 * lines out of place, while bad numbers or short series lines throw Error. The last test builds
 * series from deck cards, writes them with ModelFileLines and loads them back with both
 * separators, comparing field for field.
 */
#include "schematic/modelfile.h"

#include <gtest/gtest.h>

#include "schematic/builders.h"
#include "shell/error.h"

namespace telk {
namespace {

// Only lines between begin and end count. The capitalised Series line is not a series, so both vol
// lines, on either side of the comment, go to left, and the vol after end is not read.
const TextLines kExample = {
    "a model of mine",          "begin",     "series left voidg 0 1 0 0 2", "vol 1 0 120 1 5 1",
    "Series x voidg 0 1 0 0 2", "* comment", "vol 1 0 120 2 5 1",           "end",
    "vol 9 9 9 9 9 9"};

TEST(ModelFile, ReadsSeriesAndVolumes) {
  TSchematicModel model;
  EXPECT_TRUE(LoadModelFile(kExample, '.', model).empty());
  ASSERT_EQ(model.Count(), 1);
  const TSeries& left = *model.Series[0];
  EXPECT_EQ(left.Name, "left");
  EXPECT_EQ(left.ColourScale, TColourScale::Grey);
  EXPECT_EQ(left.RangeMax, 1);
  ASSERT_EQ(left.Volumes.size(), 2u);
  EXPECT_EQ(left.Volumes[1].Length, 1);
  EXPECT_EQ(left.Volumes[1].VolumeNumber, 2);
  EXPECT_EQ(left.EndX, 2);
  EXPECT_EQ(left.SourceKind, TSourceKind::HeatStructureSurface);
  LoadModelFile(kExample, '.', model);  // loading again appends
  EXPECT_EQ(model.Count(), 2);
}

TEST(ModelFile, ShortLinesAndWrongNumbers) {
  TSchematicModel model;
  LoadModelFile({"begin", "series s p 0 1 0 0 0", "vol 1 0 120 1 7", "end"}, '.', model);
  EXPECT_EQ(model.Series[0]->MaxVolumeSize, 0);  // the size word came out empty: 0
  // A series line one word short, and a number written with the other separator, each throw.
  EXPECT_THROW(LoadModelFile({"begin", "series s p 0 1 0 0", "end"}, '.', model), Error);
  EXPECT_THROW(LoadModelFile({"begin", "series s p 0.5 1 0 0 0", "end"}, ',', model), Error);
  EXPECT_EQ(model.Count(), 3);  // what was read before the error stays
  // Infinite, not-a-number and overflowing values are refused as well.
  for (const char* odd : {"inf", "nan", "1e999"}) {
    EXPECT_THROW(
        LoadModelFile({"begin", std::string("series s p ") + odd + " 1 0 0 0", "end"}, '.', model),
        Error)
        << odd;
  }
}

TEST(ModelFile, OddFilesEndWithANote) {
  TSchematicModel model;
  // A series line outside begin and end is only noted; nothing is added.
  EXPECT_EQ(LoadModelFile({"series s p 0 1 0 0 0"}, '.', model).size(), 1u);
  EXPECT_EQ(model.Count(), 0);
  const auto notes = LoadModelFile(
      {"begin", "vol 1 0 1 1 5 1", "series s p 0 1 0 0 0", "vol 1 0 1 1 5 1"}, '.', model);
  EXPECT_EQ(notes.size(), 2u);  // the lone vol, and no end
  ASSERT_EQ(model.Count(), 1);
  EXPECT_EQ(model.Series[0]->Volumes.size(), 1u);
}

TEST(ModelFile, SavedModelLoadsFieldForField) {
  TSchematicModel model;
  // The pipe's name is quoted because it holds a space; the last check reads it back written as
  // one word.
  const TDeckCards deck({"1200000 \"pipe one\" pipe", "1200001 3", "1200301 1.1 3", "1200701 0.3 3",
                         "1300000 s snglvol", "1300101 0.1 2.0 0.2 0.0 90.0 1.0"});
  BuildSeriesFromComponent(model, deck, "120", "pipe one", {false, false, 3, 7}, '.');
  TSeries& s = BuildSeriesFromComponent(model, deck, "130", "s", {true, true, 1, 4}, '.');
  s.Shift = -10;
  s.RequestAddend = -273.15;
  s.MeshPoint = 4;
  s.ColourScale = TColourScale::Bands;
  // 0.1 + 0.2 differs from 0.3 only in the 17th significant digit, so writing fewer digits would
  // fail the equality below.
  s.RangeMax = 0.1 + 0.2;  // a double that needs 17 digits
  UpdateSeries(s);
  for (const char sep : {'.', ','}) {
    TSchematicModel loaded;
    EXPECT_TRUE(LoadModelFile(ModelFileLines(model, sep), sep, loaded).empty());
    ASSERT_EQ(loaded.Count(), 2);
    for (int i = 0; i < 2; ++i) {
      const TSeries& a = *model.Series[static_cast<size_t>(i)];
      const TSeries& b = *loaded.Series[static_cast<size_t>(i)];
      EXPECT_EQ(a.Name, b.Name);
      EXPECT_EQ(a.Parameter, b.Parameter);
      EXPECT_EQ(a.RequestAddend, b.RequestAddend);
      EXPECT_EQ(a.RequestMultiplier, b.RequestMultiplier);
      EXPECT_EQ(a.SourceKind, b.SourceKind);
      EXPECT_EQ(a.ComponentNumber, b.ComponentNumber);
      EXPECT_EQ(a.MeshPoint, b.MeshPoint);
      EXPECT_EQ(a.ColourScale, b.ColourScale);
      EXPECT_EQ(a.Shape, b.Shape);
      EXPECT_EQ(a.Size, b.Size);
      // Attachments are compared by index, since each model holds its own series objects.
      EXPECT_EQ(model.IndexOf(a.AttachedTo), loaded.IndexOf(b.AttachedTo));
      EXPECT_EQ(a.AttachMode, b.AttachMode);
      EXPECT_EQ(a.Shift, b.Shift);
      EXPECT_EQ(a.StartX, b.StartX);
      EXPECT_EQ(a.StartY, b.StartY);
      EXPECT_EQ(a.EndX, b.EndX);
      EXPECT_EQ(a.RangeMin, b.RangeMin);
      EXPECT_EQ(a.RangeMax, b.RangeMax);
      ASSERT_EQ(a.Volumes.size(), b.Volumes.size());
      for (size_t v = 0; v < a.Volumes.size(); ++v) {
        EXPECT_EQ(a.Volumes[v].DX, b.Volumes[v].DX);
        EXPECT_EQ(a.Volumes[v].DY, b.Volumes[v].DY);
        EXPECT_EQ(a.Volumes[v].ComponentNumber, b.Volumes[v].ComponentNumber);
        EXPECT_EQ(a.Volumes[v].VolumeNumber, b.Volumes[v].VolumeNumber);
      }
    }
  }
  // A reader that knows only "series" and "vol" sees one-word names.
  EXPECT_EQ(ModelFileLines(model, '.')[1].substr(0, 22), "series pipe_one__(120)");
}

}  // namespace
}  // namespace telk
