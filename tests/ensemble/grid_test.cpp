#include "ensemble/grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/error.h"

namespace telk {
namespace {

// The samples of one column, NaN shown as -1.
std::vector<float> Column(TGridSampler& sampler) {
  std::vector<float> values = sampler.TakeSamples();
  for (float& value : values) value = std::isnan(value) ? -1 : value;
  return values;
}

void Add(TGridSampler& sampler, float time, float value) { sampler.Add(time, &value); }

TEST(GridSamplerTest, LinearBetweenRecordsAndLaterRecordsWinAtARestart) {
  TEnsembleGrid grid;
  grid.step = 0.5;
  TGridSampler sampler(grid, 1);
  Add(sampler, 0, 0);
  Add(sampler, 1, 10);
  Add(sampler, 2, 20);
  Add(sampler, 1.5f, 100);  // a restart from 1.5 s
  Add(sampler, 2.5f, 200);
  EXPECT_EQ(sampler.FirstIndex(), 0);
  EXPECT_EQ(Column(sampler), (std::vector<float>{0, 5, 10, 100, 150, 200}));
}

TEST(GridSamplerTest, OnlyInsideTheRunsOwnTimes) {
  TEnsembleGrid grid;
  grid.step = 1;
  grid.origin = 0.5;
  TGridSampler sampler(grid, 1);
  Add(sampler, 1, 10);
  Add(sampler, 3, 30);
  Add(sampler, 3, 33);                 // of two records at one time the later holds
  Add(sampler, NAN, 99);               // a record without a time places nothing
  EXPECT_EQ(sampler.FirstIndex(), 1);  // 1.5 and 2.5: 0.5 is before the first record
  EXPECT_EQ(Column(sampler), (std::vector<float>{15, 25}));

  // A restart that goes back before the first record leaves a gap without a value.
  TGridSampler back(grid, 1);
  Add(back, 4, 40);
  Add(back, 5, 50);
  Add(back, 1, 10);
  Add(back, 2, 20);
  EXPECT_EQ(back.FirstIndex(), 1);
  EXPECT_EQ(Column(back), (std::vector<float>{15, -1, -1, 45}));
}

TEST(GridSamplerTest, GivenTimesAndTheirRecords) {
  const TEnsembleGrid grid = GridOfTimes({2, NAN, 0, 1, INFINITY, 1, 0.25, NAN});
  EXPECT_EQ(grid.times, (std::vector<double>{0, 0.25, 1, 2}));
  TGridSampler sampler(grid, 2);
  const float first[] = {0, 100}, second[] = {2, 300};
  sampler.Add(0, first);
  sampler.Add(2, second);
  EXPECT_EQ(Column(sampler), (std::vector<float>{0, 100, 0.25f, 125, 1, 200, 2, 300}));
  EXPECT_EQ(grid.At(1), 2);
  EXPECT_EQ(grid.At(0.5), std::nullopt);
}

TEST(GridSamplerTest, AStepFarTooSmallIsAnErrorNotAnExhaustedMachine) {
  TEnsembleGrid grid;
  grid.step = 1e-9;
  TGridSampler sampler(grid, 1, 1000);
  Add(sampler, 0, 0);
  EXPECT_THROW(Add(sampler, 1, 1), Error);
  // An origin so far off that its times do not grow with the index: no endless search.
  TEnsembleGrid far;
  far.step = 1;
  far.origin = -1e30;
  TGridSampler lost(far, 1, 1000);
  EXPECT_THROW(Add(lost, 0, 0), Error);
}

}  // namespace
}  // namespace telk
