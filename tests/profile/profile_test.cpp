#include "profile/profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "schematic/model.h"

namespace telk {
namespace {

TVol Volume(int32_t component, int32_t number, double dy, double length) {
  TVol volume;
  volume.ComponentNumber = component;
  volume.VolumeNumber = number;
  volume.DY = dy;
  volume.Length = length;
  volume.DX = std::sqrt(length * length - dy * dy);
  return volume;
}

// Heights from the elevation changes, distances from the lengths, each at the volume's centre;
// a heat structure beside a channel stands at the channel's heights.
TEST(ProfilePoints, CentresAboveTheStartOrTheChannelsStart) {
  TSeries channel;
  channel.SourceKind = TSourceKind::HydrodynamicVolumes;
  channel.StartY = 10.0;
  channel.Volumes = {Volume(555, 1, 1.0, 1.0), Volume(555, 2, 0.5, 2.0), Volume(555, 3, -1.0, 1.0)};
  const std::vector<TProfilePoint> points = ProfilePoints(channel);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].Code, "555010000");
  EXPECT_EQ(points[2].Code, "555030000");
  EXPECT_DOUBLE_EQ(points[0].Elevation, 0.5);
  EXPECT_DOUBLE_EQ(points[1].Elevation, 1.25);
  EXPECT_DOUBLE_EQ(points[2].Elevation, 1.0);
  EXPECT_DOUBLE_EQ(points[0].Distance, 0.5);
  EXPECT_DOUBLE_EQ(points[1].Distance, 2.0);
  EXPECT_DOUBLE_EQ(points[2].Distance, 3.5);
  EXPECT_EQ(DefaultAxis(channel), TProfileAxis::Height);

  TSeries structure;
  structure.SourceKind = TSourceKind::HeatStructureSurface;
  structure.MeshPoint = 7;
  structure.AttachedTo = &channel;
  structure.StartY = 11.0;  // drawn from the channel's second volume
  structure.Volumes = {Volume(12000, 1, 0.5, 2.0)};
  const std::vector<TProfilePoint> beside = ProfilePoints(structure);
  ASSERT_EQ(beside.size(), 1u);
  EXPECT_DOUBLE_EQ(beside[0].Elevation, 1.25);
  EXPECT_EQ(beside[0].Code,
            "2000"
            "0"
            "01"
            "07");

  TSeries level;
  level.Volumes = {Volume(100, 1, 0.0, 3.0)};
  EXPECT_EQ(DefaultAxis(level), TProfileAxis::Length);

  // The whole plant draws a 2 cm plenum taller than it is: the profile stands at its true
  // heights.
  TSeries drawn;
  drawn.Volumes = {Volume(200, 1, 0.5, 0.5), Volume(200, 2, 0.5, 0.5)};
  drawn.Volumes[0].TrueRise = 0.02;
  drawn.Volumes[0].Length = 0.02;
  const std::vector<TProfilePoint> plenum = ProfilePoints(drawn);
  EXPECT_DOUBLE_EQ(plenum[0].Elevation, 0.01);
  EXPECT_DOUBLE_EQ(plenum[1].Elevation, 0.27);
  drawn.Volumes[1].DY = 0;  // a level volume drawn level
  drawn.Volumes[0].DY = 0;
  EXPECT_EQ(DefaultAxis(drawn), TProfileAxis::Height);
}

TEST(BracketTime, BetweenRecordsRestartsAndEdges) {
  // A restart at 2 s goes back to 1.5 s and runs on: its records hold where both cover.
  const std::vector<float> times = {0.0f, 1.0f, 2.0f, 1.5f, 2.5f};
  const struct {
    double t;
    bool inside;
    size_t before;
    double weight;
  } cases[] = {
      {0.0, true, 0, 0.0},   {0.25, true, 0, 0.25}, {1.0, true, 1, 0.0},
      {1.25, true, 1, 0.25}, {1.75, true, 3, 0.25}, {2.5, true, 3, 1.0},
      {-0.1, false, 0, 0},   {2.6, false, 0, 0},    {NAN, false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto bracket = BracketTime(times, c.t);
    ASSERT_EQ(bracket.has_value(), c.inside) << c.t;
    if (!c.inside) continue;
    EXPECT_EQ(bracket->before, c.before) << c.t;
    EXPECT_DOUBLE_EQ(bracket->weight, c.weight) << c.t;
  }
  // Records at equal times (a restart writes its first record again): the later one.
  const std::vector<float> equal = {0.0f, 4.0f, 4.0f, 5.0f};
  const std::vector<float> values = {0.0f, 20.0f, 0.0f, 4.0f};
  EXPECT_EQ(ValueAt(values, *BracketTime(equal, 4.0)), 0.0);
  EXPECT_EQ(ValueAt(values, *BracketTime(equal, 4.5)), 2.0);
  EXPECT_EQ(ValueAt(values, *BracketTime(equal, 2.0)), 10.0);
  // The text of a single-precision time reads as a double beside it and is that time.
  const std::vector<float> odd = {0.0f, 0.0011743879f};
  const auto last = BracketTime(odd, 0.0011743879);
  ASSERT_TRUE(last.has_value());
  EXPECT_EQ(ValueAt(std::vector<float>{1.0f, 3.0f}, *last), 3.0);
  EXPECT_FALSE(BracketTime(std::vector<float>{}, 0.0));
  EXPECT_TRUE(BracketTime(std::vector<float>{2.0f}, 2.0));
}

TEST(ProfileColumns, ByNameIgnoringCaseAndCode) {
  const TTableRows header = {{"time", "voidg", "P", "voidg"},
                             {"0", "555010000", "555020000", "555020000"}};
  std::vector<TProfilePoint> points(3);
  points[0].Code = "555010000";
  points[1].Code = "555020000";
  points[2].Code = "555030000";
  const auto voidg = ProfileColumns(header, "voidg", points);
  EXPECT_EQ(voidg[0], 1u);
  EXPECT_EQ(voidg[1], 3u);
  EXPECT_FALSE(voidg[2]);
  EXPECT_EQ(ProfileColumns(header, "p", points)[1], 2u);
  EXPECT_FALSE(ProfileColumns(header, "p", points)[0]);
}

// An XTV channel is found by its name alone, in a table filled now (no code) or by a request
// of older days (code 0); a RELAP5 variable of code 0 is not such a channel.
TEST(ProfileColumns, XtvChannelsWithOrWithoutTheOldCode) {
  const TTableRows header = {{"time", "alpn-10A01", "ALPN-10A02", "alpn"}, {"0", "", "0", "0"}};
  std::vector<TProfilePoint> points(3);
  points[0].Channel = "-10A01";
  points[1].Channel = "-10A02";
  points[2].Channel = "-10A03";
  const auto alpn = ProfileColumns(header, "alpn", points);
  EXPECT_EQ(alpn[0], 1u);
  EXPECT_EQ(alpn[1], 2u);
  EXPECT_FALSE(alpn[2]);
}

TEST(ProfileAt, InterpolatesEachColumnAndMarksThePeak) {
  TDataTable table({{"time", "p", "p"}, {"0", "1", "2"}}, '.');
  table.AppendRow(0.0f, std::vector<float>{1.0f, 10.0f});
  table.AppendRow(2.0f, std::vector<float>{3.0f, 30.0f});
  const std::vector<std::optional<size_t>> columns = {1u, std::nullopt, 2u};
  const auto values = ProfileAt(table, columns, 0.5);
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ((*values)[0], 1.5);
  EXPECT_TRUE(std::isnan((*values)[1]));
  EXPECT_EQ((*values)[2], 15.0);
  EXPECT_FALSE(ProfileAt(table, columns, 3.0));
  const auto peak = ProfilePeak(*values);
  ASSERT_TRUE(peak.has_value());
  EXPECT_EQ(peak->point, 2u);
  EXPECT_EQ(peak->value, 15.0);
  EXPECT_FALSE(ProfilePeak(std::vector<double>{NAN, NAN}));
}

}  // namespace
}  // namespace telk
