/*
 * Checks the series bookkeeping of the schematic model. UpdateSeries derives a series' extents,
 * end point and largest volume size from its volumes' vectors. Series are attached to one another
 * by name, resolved and deleted, and AppendModelRequest adds one request item per volume of every
 * series. SeriesOf builds a series from (dx, dy) vectors with every volume of size 4, so positions
 * can be traced by hand.
 */
#include "schematic/model.h"

#include <gtest/gtest.h>

#include "schematic/modelrequest.h"

namespace telk {
namespace {

std::unique_ptr<TSeries> SeriesOf(const std::string& name,
                                  std::vector<std::pair<double, double>> vectors, double x = 0,
                                  double y = 0) {
  auto series = std::make_unique<TSeries>();
  series->Name = name;
  series->StartX = x;
  series->StartY = y;
  for (auto [dx, dy] : vectors) {
    TVol volume;
    volume.DX = dx;
    volume.DY = dy;
    volume.Size = 4;
    series->Volumes.push_back(volume);
  }
  return series;
}

TEST(UpdateSeries, ExtentsEndAndSizes) {
  // From (10,10) the running sums are x 1, 2, 3 and y 0, 2, -3. So the extents, relative to the
  // start, are x 0 to 3 and y -3 to 2, and the end is (13,7).
  auto series = SeriesOf("a", {{1, 0}, {1, 2}, {1, -5}}, 10, 10);
  UpdateSeries(*series);
  EXPECT_EQ(series->ExtentMinX, 0);
  EXPECT_EQ(series->ExtentMaxX, 3);
  EXPECT_EQ(series->ExtentMinY, -3);
  EXPECT_EQ(series->ExtentMaxY, 2);
  EXPECT_EQ(series->EndX, 13);
  EXPECT_EQ(series->EndY, 7);
  EXPECT_EQ(series->MaxVolumeSize, 4);  // the volumes' sizes before the copy
  // After the first call the volumes hold size 5 and range maximum 1, which this second call then
  // reports.
  UpdateSeries(*series);
  EXPECT_EQ(series->MaxVolumeSize, 5);
  EXPECT_EQ(series->Volumes[0].RangeMax, 1.0);

  auto empty = SeriesOf("e", {}, 3, 4);
  UpdateSeries(*empty);
  EXPECT_EQ(empty->EndX, 3);
  EXPECT_EQ(empty->EndY, 4);
  EXPECT_EQ(empty->MaxVolumeSize, 0);
}

TEST(SchematicModel, AttachDeleteAndResolve) {
  TSchematicModel model;
  // a runs from (1,1) by (2,0), so its end is (3,1) once UpdateSeries has run.
  TSeries& a = model.AddSeries(SeriesOf("a", {{2, 0}}, 1, 1));
  TSeries& b = model.AddSeries(SeriesOf("b", {{0, 3}}));
  TSeries& c = model.AddSeries(SeriesOf("c", {{1, 1}}));
  UpdateSeries(a);
  EXPECT_TRUE(AttachSeries(model, b, "a", TAttachMode::FromEnd, 10));
  EXPECT_EQ(b.StartX, 3);
  EXPECT_EQ(b.StartY, 1);
  EXPECT_EQ(b.Shift, 10);
  EXPECT_TRUE(AttachSeries(model, c, "a", TAttachMode::FromStartShifted, -10));
  EXPECT_EQ(c.StartX, 1);

  a.StartX = 5;  // moved, but not updated: b follows its old end until a is updated
  // c's start is taken straight from a.StartX, so it moves to 5 here without a being updated.
  ResolveAttachments(model);
  EXPECT_EQ(c.StartX, 5);
  EXPECT_EQ(b.StartX, 3);

  EXPECT_FALSE(AttachSeries(model, c, "nobody", TAttachMode::FromEnd, 0));
  EXPECT_EQ(c.AttachedTo, nullptr);
  EXPECT_EQ(c.StartX, 5);  // stays where it was

  // Deleting needs the index and the series' name to agree; a mismatch deletes nothing.
  EXPECT_FALSE(DeleteSeries(model, 0, "not a"));
  EXPECT_TRUE(DeleteSeries(model, 0, "a"));
  EXPECT_EQ(model.Count(), 2);
  EXPECT_EQ(b.AttachedTo, nullptr);  // unattached, in place
  EXPECT_EQ(b.StartX, 3);
  DeleteAllSeries(model);
  EXPECT_EQ(model.Count(), 0);
  DeleteAllSeries(model);
}

TEST(ModelRequest, OneItemPerVolume) {
  TSchematicModel model;
  TSeries& pipe = model.AddSeries(SeriesOf("p", {{1, 0}, {1, 0}, {1, 0}}));
  pipe.SourceKind = TSourceKind::HydrodynamicVolumes;
  for (int v = 0; v < 3; ++v) {
    pipe.Volumes[static_cast<size_t>(v)].ComponentNumber = 100;
    pipe.Volumes[static_cast<size_t>(v)].VolumeNumber = v + 1;
  }
  TSeries& heat = model.AddSeries(SeriesOf("11001", {{1, 0}, {1, 0}}));
  heat.Parameter = "httemp";
  heat.MeshPoint = 5;
  heat.RequestAddend = -273.15;
  for (int v = 0; v < 2; ++v) {
    heat.Volumes[static_cast<size_t>(v)].ComponentNumber = 11001;
    heat.Volumes[static_cast<size_t>(v)].VolumeNumber = v + 1;
  }
  TRequest request;
  request.RequestItems = {MakeQueryItem("p", "1", 1, 0)};
  // One item was there already and each call adds the five volumes, so 1 + 5 + 5 = 11. Items 1 to
  // 3 are the pipe's, and item 4 is the heat series' first volume, carrying its addend as a float.
  AppendModelRequest(model, request);
  AppendModelRequest(model, request);  // twice: every volume twice
  ASSERT_EQ(request.RequestItems.size(), 11u);
  EXPECT_EQ(request.RequestItems[1].DisplayText, "voidg 100010000");
  EXPECT_EQ(request.RequestItems[4].DisplayText, "httemp 100100105");
  EXPECT_EQ(request.RequestItems[4].Addend, -273.15f);
  EXPECT_EQ(request.EndTime, 999999.0f);
}

// An XTV file's channels are named by their place alone ("alpn-10A01"), with no code: the
// request, its file and the table show them as TRACE users write them.
TEST(ModelRequest, XtvChannelsByNameAlone) {
  TSchematicModel model;
  TSeries& pipe = model.AddSeries(SeriesOf("pipe", {{1, 0}, {1, 0}}));
  pipe.XtvChannels = true;
  pipe.Parameter = "alpn";
  for (int v = 0; v < 2; ++v) {
    pipe.Volumes[static_cast<size_t>(v)].ComponentNumber = 10;
    pipe.Volumes[static_cast<size_t>(v)].VolumeNumber = v + 1;
  }
  TRequest request;
  AppendModelRequest(model, request);
  ASSERT_EQ(request.RequestItems.size(), 2u);
  EXPECT_EQ(request.RequestItems[0].DisplayText, "alpn-10A01");
  EXPECT_EQ(request.RequestItems[1].Name, "alpn-10A02");
  EXPECT_EQ(request.RequestItems[1].CodeText, "");
}

}  // namespace
}  // namespace telk
