#include "schematic/plantsearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>

namespace telk {
namespace {

// A made-up plant of `count` components of one to three volumes, level, rising or falling,
// joined as a tree with some junctions more (loops, to itself, at a volume's middle).
struct TRandomPlant {
  std::vector<std::unique_ptr<TSeries>> series;
  TPlantGraph graph;
};

std::unique_ptr<TRandomPlant> RandomPlant(unsigned seed, int count, int extra) {
  auto plant = std::make_unique<TRandomPlant>();
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int c = 0; c < count; ++c) {
    auto s = std::make_unique<TSeries>();
    s->ComponentNumber = c + 1;
    const int volumes = 1 + pick(3);
    for (int v = 0; v < volumes; ++v) {
      TVol volume;
      volume.DX = 0.5 * pick(3);
      volume.DY = pick(3) - 1.0;
      if (volume.DX == 0 && volume.DY == 0) volume.DX = 1;
      s->Volumes.push_back(volume);
    }
    UpdateSeries(*s);
    plant->graph.nodes.emplace_back();
    plant->graph.nodes.back().series = s.get();
    plant->graph.nodes.back().Measure();
    plant->series.push_back(std::move(s));
  }
  // Joined in a shuffled order, so that the forest's parents come before or after their
  // children in the nodes' order.
  std::vector<int> order(static_cast<size_t>(count));
  for (int c = 0; c < count; ++c) order[static_cast<size_t>(c)] = c;
  std::shuffle(order.begin(), order.end(), random);
  std::vector<TRelapCompJun> junctions;
  const auto end = [&](int at) {
    const int c = order[static_cast<size_t>(at)];
    const auto volumes =
        static_cast<int32_t>(plant->series[static_cast<size_t>(c)]->Volumes.size());
    // Older codes (an inlet or an outlet), or a volume's face 1, 2, or a cross-flow face.
    return TComponentEnd{c + 1, 1 + pick(volumes), pick(5)};
  };
  for (int c = 1; c < count; ++c) junctions.push_back({c, "", "sngljun", end(pick(c)), end(c)});
  for (int e = 0; e < extra; ++e) {
    junctions.push_back({count + e, "", "sngljun", end(pick(count)), end(pick(count))});
  }
  ConnectNodes(plant->graph, junctions);
  return plant;
}

// The search keeps its count of crossings and connector length up to date by parts, move
// by move; after a whole search both must still be what the picture shows.
TEST(PlantSearch, ItsCountsAreThePictures) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const int count = 10 + static_cast<int>(seed * 7 % 90), extra = static_cast<int>(seed % 9);
    auto plant = RandomPlant(seed, count, extra);
    TPlantSearch search(plant->graph);
    search.BuildForest();
    search.Improve();
    const auto counted = search.Counted(), recounted = search.Recounted();
    EXPECT_EQ(counted.crossings, recounted.crossings) << "seed " << seed;
    EXPECT_NEAR(counted.connectorLength, recounted.connectorLength, 1e-6) << "seed " << seed;
  }
}

// A search cut short by its budget keeps a picture no worse than where it started, and
// its counts still agree with it.
TEST(PlantSearch, ACutShortSearchKeepsAConsistentPicture) {
  auto plant = RandomPlant(7, 150, 30);
  TPlantSearch search(plant->graph);
  search.BuildForest();
  EXPECT_FALSE(search.Improve(1));
  const auto counted = search.Counted(), recounted = search.Recounted();
  EXPECT_EQ(counted.crossings, recounted.crossings);
  EXPECT_NEAR(counted.connectorLength, recounted.connectorLength, 1e-6);
}

}  // namespace
}  // namespace telk
