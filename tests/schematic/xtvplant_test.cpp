#include "schematic/xtvplant.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "results/resultfiles.h"
#include "schematic/picturefigures.h"

namespace telk {
namespace {

// The shared XTV file's plant without a deck: a pipe of six cells straight up, a valve at its
// top into a break, and a valve into another break beside; the junctions as the file pairs
// them, their ends touching; each cell its true rise.
TEST(XtvPlant, TheSharedSampleLaidOut) {
  const auto path = std::filesystem::path(TELK_SHARED_DIR) / "xtv" / "test_input.xtv";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared XTV file";
  const std::optional<TPlant> plant = OpenResultFile(path)->Plant();
  ASSERT_TRUE(plant);
  const TComponentModel components = XtvComponentModel(*plant);
  ASSERT_EQ(components.Components.size(), 5u);
  EXPECT_EQ(components.Components[0].Number, 10);
  EXPECT_EQ(components.Components[0].Type, "pipe");
  EXPECT_EQ(components.Components[3].Type, "tmdpvol");  // break 60
  const std::vector<TRelapCompJun> expected = {
      {10, "10", "Jun", {40, 1, 2}, {70, 1, 2}},
      {20, "20", "Jun", {50, 1, 2}, {60, 1, 2}},
      {30, "30", "Jun", {10, 6, 2}, {50, 1, 1}},
  };
  EXPECT_EQ(components.Junctions, expected);

  TSchematicModel model;
  const TPlantLayout layout = BuildXtvPlant(model, *plant, false);
  EXPECT_EQ(layout.Components, 5);
  EXPECT_TRUE(layout.Unclosed.empty());
  EXPECT_EQ(layout.Connectors, 0);
  const TSeries& pipe = *model.Series[0];
  ASSERT_EQ(pipe.Volumes.size(), 6u);
  for (const TVol& cell : pipe.Volumes) {
    EXPECT_NEAR(Rise(cell), 0.16 / 6, 1e-8);
    EXPECT_NEAR(cell.DX, 0.0, 1e-12);
  }
  // The valve starts where the pipe ends.
  EXPECT_NEAR(model.Series[2]->StartX, pipe.EndX, 1e-12);
  EXPECT_NEAR(model.Series[2]->StartY, pipe.EndY, 1e-12);
  const TPictureFigures figures = MeasurePicture(model, 1400, 900);
  EXPECT_EQ(figures.VolumesOf6Pixels, figures.Volumes);
}

}  // namespace
}  // namespace telk
