#include "ensemble/runsummary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/error.h"

namespace telk {
namespace {

TEST(RunSummaryTest, BytesReadBackToTheSameSummary) {
  TRunSummary s;
  s.run = "прогоны/run 7.bin";
  s.grid.times = {0, 0.5, 1.25, 2};
  s.variables = {"p 555010000", "httemp 500600101"};
  s.firstIndex = 1;
  s.points = 2;
  s.samples = {1.5f, NAN, 600, 601.25f};  // variable by variable
  THistoryFigures figures;
  figures.records = 12;
  figures.maximum = 1e30;
  figures.integral = 1.0 / 3;
  figures.crossings = {{5, 0.75, std::nullopt}};
  figures.drift = -0.0;
  s.figures = {figures, std::nullopt};
  const std::string bytes = SummaryBytes(s);
  const TRunSummary back = SummaryFromBytes(bytes);
  EXPECT_EQ(SummaryBytes(back), bytes);  // NaN is not equal to itself: compare the bytes
  EXPECT_EQ(back.run, s.run);
  ASSERT_TRUE(back.figures[0]);
  EXPECT_EQ(back.figures[0]->integral, 1.0 / 3);
  EXPECT_EQ(back.figures[0]->crossings[0].up, 0.75);
  EXPECT_FALSE(back.figures[1]);
  EXPECT_TRUE(std::isnan(back.Sample(2, 0)));
  EXPECT_EQ(back.Sample(2, 1), 601.25f);

  // Every cut of the file, and a longer one, is reported, never read past its end.
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_THROW(SummaryFromBytes(bytes.substr(0, size)), Error) << size;
  }
  EXPECT_THROW(SummaryFromBytes(bytes + "x"), Error);
  // Samples beyond the grid's times.
  TRunSummary beyond = s;
  beyond.firstIndex = 3;
  EXPECT_THROW(SummaryFromBytes(SummaryBytes(beyond)), Error);
}

}  // namespace
}  // namespace telk
