#include "animation/animation.h"
#include "table/datatablefile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "animation/view.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk {
namespace {

// A model of one series of n volumes along x.
TSchematicModel LineModel(int n) {
  TSchematicModel model;
  auto series = std::make_unique<TSeries>();
  for (int i = 0; i < n; ++i) {
    TVol volume;
    volume.DX = 1.0;
    series->Volumes.push_back(volume);
  }
  UpdateSeries(*series);
  model.AddSeries(std::move(series));
  return model;
}

// Times and, for one volume, the value 10 times the time.
TAnimationTable Table(const std::vector<double>& times) {
  TTableRows rows;
  for (double t : times) rows.push_back({FormatReal(t, '.'), FormatReal(10 * t, '.')});
  return TAnimationTable::FromTexts(rows, 0, '.');
}

// The animation table of cell texts.
TAnimationTable Rows(const TTableRows& rows) { return TAnimationTable::FromTexts(rows, 0, '.'); }

TEST(Transfer, DropsTheHeaderRows) {
  auto transfer = [](const TTableRows& rows) {
    return CellTexts(TDataTable::FromTexts(rows, 2, '.').DataRowsOnly());
  };
  EXPECT_EQ(transfer({{"time", "p"}, {"0", "1"}, {"0.5", "2"}, {"1", "x"}}),
            (TTableRows{{"0.5", "2"}, {"1", "x"}}));
  EXPECT_EQ(transfer({{"time", "p"}, {"0", "1"}}), (TTableRows{{"", ""}}));
  EXPECT_EQ(transfer({{"time", "p"}, {"0", "1"}, {"3", "4"}}), (TTableRows{{"3", "4"}}));
}

TEST(ValueLines, InterpolateBetweenTimePoints) {
  TSchematicModel model = LineModel(1);
  ComputeValueLines(model, Rows({{"1", "10"}, {"3", "30"}}), 0, 1, 3);
  const TVol& v = model.Series[0]->Volumes[0];
  EXPECT_DOUBLE_EQ(v.ValueIntercept + v.ValueSlope * 2, 20);  // halfway: the mean
  ComputeValueLines(model, Rows({{"1", "10"}, {"1", "30"}}), 0, 1, 1);
  EXPECT_EQ(v.ValueSlope, 0);  // no length: the later value holds
  EXPECT_EQ(v.ValueIntercept, 30);
  EXPECT_THROW(ComputeValueLines(model, Rows({{"1", "10"}, {"3"}}), 0, 1, 3), Error);  // no cell
}

TEST(Playback, TicksThroughTheTable) {
  TSchematicModel model = LineModel(1);
  const TAnimationTable table = Table({0, 1, 2});
  TPlaybackState state;
  ASSERT_TRUE(Play(state, model, table));
  EXPECT_TRUE(state.TimerEnabled);
  EXPECT_EQ(TimeText(state.T, '.'), "0.000");
  EXPECT_EQ(RateText(state, '.'), "0.1");
  int ticks = 0;
  while (state.TimerEnabled && ticks < 1000) {
    SearchInterval(state, model, table);
    if (state.T > 1 && state.K == 0) ADD_FAILURE() << "the interval did not move at " << state.T;
    state.T += state.S;
    ++ticks;
  }
  EXPECT_EQ(ticks, 201);  // the tick past 2 stops the timer (and still draws its frame)
  EXPECT_EQ(state.K, 2);
  // The frame past the end extrapolates the last interval's line.
  const TVol& v = model.Series[0]->Volumes[0];
  EXPECT_NEAR(v.ValueIntercept + v.ValueSlope * 2.005, 20.05, 1e-9);

  state.T = 0.5;  // a jump back finds its interval again
  SearchInterval(state, model, table);
  EXPECT_EQ(state.K, 0);
  EXPECT_FALSE(Play(state, model, Table({0})));
}

TEST(Playback, TrackBarSpeedsAndLabels) {
  TSchematicModel model = LineModel(1);
  const TAnimationTable table = Table({0, 2, 4, 6, 8, 10});
  TPlaybackState state;
  EXPECT_EQ(state.TrackScale, 0);  // before Play the track bar does nothing
  ASSERT_TRUE(Play(state, model, table));
  state.T = (500 - state.TrackOffset) / state.TrackScale;
  EXPECT_EQ(state.T, 5);
  SearchInterval(state, model, table);
  EXPECT_EQ(state.K, 2);
  EXPECT_EQ(TrackBarPosition(state), 500);

  SetSpeed(state, 3);
  EXPECT_EQ(FormatReal(state.S, '.'), "0.2");
  EXPECT_EQ(RateText(state, '.'), "20");
  ASSERT_TRUE(Play(state, model, table));  // Play keeps the interval, resets the step
  EXPECT_EQ(RateText(state, '.'), "1");
  SetSpeed(state, 0);
  EXPECT_EQ(RateText(state, ','), "0,2");
  EXPECT_EQ(TimeText(1.23456789, ','), "1,235");
  EXPECT_EQ(TimeText(12345.678, '.'), "12345.700");
  // Seven digits before the separator switch to six significant digits with an exponent.
  EXPECT_EQ(TimeText(123456.4, '.'), "123456.000");
  EXPECT_EQ(TimeText(1234567, '.'), "1.23457E6");
  EXPECT_EQ(TimeText(-1234567, ','), "-1,23457E6");
  EXPECT_EQ(TimeText(999999.7, '.'), "1E6");
  EXPECT_EQ(TimeText(2.5e20, '.'), "2.5E20");
  // Below the smallest normal double (a cell holding 1e-310 as a time, then Play).
  EXPECT_EQ(TimeText(1e-310, '.'), "0.000");
  EXPECT_EQ(TimeText(-1e-310, ','), "-0,000");  // as for any small negative time
  EXPECT_EQ(TimeText(4.9e-324, '.'), "0.000");
}

TEST(SchematicTransform, FitsTheModelIntoThePaintBox) {
  TSchematicModel model;
  auto series = std::make_unique<TSeries>();
  TVol volume;
  volume.DX = 10;
  volume.DY = 5;
  volume.Size = 5;
  series->Volumes.push_back(volume);
  UpdateSeries(*series);
  model.AddSeries(std::move(series));
  TSchematicTransform t;
  RecomputeTransform(t, model, 959, 575);
  EXPECT_EQ(t.Left, 10);
  EXPECT_EQ(t.Right, 949);
  EXPECT_EQ(t.Bottom, 565);
  EXPECT_DOUBLE_EQ(t.XScale, 93.9);
  EXPECT_DOUBLE_EQ(t.YScale, -111);
  EXPECT_EQ(t.Pixel(0, 0), (TPixel{10, 565}));
  EXPECT_EQ(t.Pixel(10, 5), (TPixel{949, 10}));

  TSchematicModel flat = LineModel(2);
  RecomputeTransform(t, flat, 959, 575);
  EXPECT_EQ(t.YScale, 0);
  EXPECT_EQ(t.Pixel(0, 0).y, t.Pixel(2, 0).y);
  EXPECT_EQ(t.Pixel(0, 0).y, (10 + 565) / 2);
}

TEST(DrawSchematic, ShiftMovesTheSeriesSideways) {
  for (const int shift : {0, 10, -10}) {
    TSchematicModel model = LineModel(1);
    model.Series[0]->Shift = shift;
    model.Series[0]->Volumes[0].Shape = TShape::Rectangle;
    TSchematicTransform t;
    RecomputeTransform(t, model, 200, 100);
    int top = 0;
    DrawSchematic(model, t, 0,
                  [&](const TVolumeOutline& outline, TPackedColour) { top = outline.points[0].y; });
    TSchematicModel plain = LineModel(1);
    plain.Series[0]->Volumes[0].Shape = TShape::Rectangle;
    int plainTop = 0;
    DrawSchematic(plain, t, 0, [&](const TVolumeOutline& outline, TPackedColour) {
      plainTop = outline.points[0].y;
    });
    EXPECT_EQ(top, plainTop - shift);  // +10 is 10 pixels higher on the screen
  }
}

TEST(DrawSchematic, HugeAndUndefinedCoordinatesStayOnTheIntegerRange) {
  // A model far beyond any screen, or one whose fit is undefined, draws without undefined
  // conversions (UBSan checks them in the sanitizer build).
  for (const double far : {1e300, -1e300, 1e15}) {
    TSchematicModel model = LineModel(2);
    model.Series[0]->StartX = far;
    model.Series[0]->Volumes[0].DX = far;
    model.Series[0]->Volumes[0].Size = 2147483647;
    UpdateSeries(*model.Series[0]);
    TSchematicTransform t;
    RecomputeTransform(t, model, 959, 575);
    t.YScale = NAN;
    int drawn = 0;
    DrawSchematic(model, t, 0, [&](const TVolumeOutline& outline, TPackedColour) {
      for (int i = 0; i < outline.count; ++i) {
        EXPECT_LE(std::abs(outline.points[static_cast<size_t>(i)].x), 1 << 26);
      }
      ++drawn;
    });
    EXPECT_EQ(PixelCoordinate(NAN), 0);
    EXPECT_EQ(PixelCoordinate(-2.9L), -2);
  }
}

TEST(Legend, OneEntryPerParameterAndRange) {
  TSchematicModel model;
  for (const auto& [parameter, max, scale] : std::vector<std::tuple<std::string, double, int>>{
           {"voidg", 1, 0}, {"voidg", 1, 2}, {"p", 1, 1}}) {
    auto series = std::make_unique<TSeries>();
    series->Parameter = parameter;
    series->RangeMax = max;
    series->ColourScale = static_cast<TColourScale>(scale);
    model.AddSeries(std::move(series));
  }
  EXPECT_EQ(LegendEntries(model),
            (std::vector<TShowScale>{{TColourScale::BlueToWhite, 1, 0, "voidg"},
                                     {TColourScale::Bands, 1, 0, "p"}}));
  model.Series[1]->RangeMax = 2;
  EXPECT_EQ(LegendEntries(model).size(), 3u);
}

}  // namespace
}  // namespace telk
