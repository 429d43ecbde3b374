#include "schematic/plantlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "animation/explore.h"
#include "animation/view.h"
#include "deck/deckreader.h"
#include "plantgenerator.h"
#include "schematic/modelfile.h"
#include "schematic/picturefigures.h"
#include "schematic/segments.h"
#include "tempdir.h"

namespace telk {
namespace {

struct Laid {
  TDeck deck;
  TSchematicModel model;
  TPlantLayout layout;
};

std::unique_ptr<Laid> LayOut(const TextLines& lines, bool heat = false, bool toScale = false) {
  auto laid = std::make_unique<Laid>();
  laid->deck = ParseDeck(lines);
  const TDeckCards cards(laid->deck.Model.DeckText);
  laid->layout = BuildWholePlant(laid->model, laid->deck.Model, cards, {heat, toScale},
                                 {false, false, 2, 5}, '.');
  return laid;
}

const TSeries* SeriesOf(const TSchematicModel& model, int32_t component) {
  for (const auto& s : model.Series) {
    if (s->SourceKind == TSourceKind::HydrodynamicVolumes && s->ComponentNumber == component) {
      return s.get();
    }
  }
  return nullptr;
}

// What the picture must hold for a deck: each hydrodynamic component once; each junction
// between two series either with its ends touching, or drawn as a connector (at one height
// unless it is reported).
void CheckPicture(const Laid& laid) {
  std::multiset<int32_t> drawn;
  for (const auto& s : laid.model.Series) {
    if (s->SourceKind == TSourceKind::HydrodynamicVolumes) drawn.insert(s->ComponentNumber);
  }
  std::set<int32_t> components;
  for (const TRelapCompVol& c : laid.deck.Model.Components) {
    if (c.Type != "HeatStruct") components.insert(c.Number);
  }
  EXPECT_EQ(drawn.size(), components.size() - laid.layout.Problems.size());
  for (const int32_t c : drawn) EXPECT_EQ(drawn.count(c), 1u) << c;

  std::map<int32_t, int> connectors;
  for (const TConnector& c : laid.model.Connectors) {
    ++connectors[c.Junction];
    double x1, y1, x2, y2;
    PointOf(c.From, x1, y1);
    PointOf(c.To, x2, y2);
    const bool reported =
        std::count(laid.layout.Unclosed.begin(), laid.layout.Unclosed.end(), c.Junction) > 0;
    if (!reported) {
      EXPECT_NEAR(y1, y2, 1e-3) << "junction " << c.Junction;
    }
  }
  for (const TRelapCompJun& j : laid.deck.Model.Junctions) {
    const TSeries* a = SeriesOf(laid.model, j.First.Component);
    const TSeries* b = SeriesOf(laid.model, j.Second.Component);
    if (j.Type == "HeatStruct" || a == nullptr || b == nullptr || connectors[j.Number] > 0) {
      continue;
    }
    // Not a connector: the ends touch. The end of an older code is the component's inlet or
    // outlet; a newer code names the volume.
    const auto point = [](const TSeries* s, const TComponentEnd& end, double& x, double& y) {
      const auto count = static_cast<int32_t>(s->Volumes.size());
      const bool outlet = IsOutletEnd(end);
      const int32_t volume = end.Face == 0 ? (outlet ? count - 1 : 0) : end.Volume - 1;
      PointOf({s, volume, outlet ? TSeriesPoint::TAt::End : TSeriesPoint::TAt::Start}, x, y);
    };
    double x1, y1, x2, y2;
    point(a, j.First, x1, y1);
    point(b, j.Second, x2, y2);
    EXPECT_NEAR(x1, x2, 1e-9) << "junction " << j.Number;
    EXPECT_NEAR(y1, y2, 1e-9) << "junction " << j.Number;
  }
}

// A loop of four pipes: up 2 m, across 1 m, down 2 m, back 1 m; and a tank below the
// bottom leg's inlet through a junction.
const TextLines kLoop = {
    "1000000 riser pipe",  "1000001 2",
    "1000301 1.0 2",       "1000701 1.0 2",
    "2000000 top pipe",    "2000001 1",
    "2000301 1.0 1",       "2000701 0.0 1",
    "3000000 down pipe",   "3000001 2",
    "3000301 1.0 2",       "3000701 -1.0 2",
    "4000000 bottom pipe", "4000001 1",
    "4000301 1.0 1",       "4000701 0.0 1",
    "1500000 j1 sngljun",  "1500101 100010000 200000000 0.1",
    "2500000 j2 sngljun",  "2500101 200010000 300000000 0.1",
    "3500000 j3 sngljun",  "3500101 300010000 400000000 0.1",
    "4500000 j4 sngljun",  "4500101 400010000 100000000 0.1",
};

TEST(WholePlant, ALoopClosesAsARectangle) {
  const auto laid = LayOut(kLoop);
  CheckPicture(*laid);
  EXPECT_EQ(laid->layout.Components, 4);
  EXPECT_TRUE(laid->layout.Problems.empty());
  EXPECT_TRUE(laid->layout.Unclosed.empty());
  EXPECT_EQ(laid->layout.Crossings, 0);
  // One junction closes the loop: drawn as a connector, and of no length.
  ASSERT_EQ(laid->model.Connectors.size(), 1u);
  double x1, y1, x2, y2;
  PointOf(laid->model.Connectors[0].From, x1, y1);
  PointOf(laid->model.Connectors[0].To, x2, y2);
  EXPECT_NEAR(x1, x2, 1e-9);
  EXPECT_NEAR(y1, y2, 1e-9);
  // Heights are the deck's: the top leg 2 m above the bottom one.
  EXPECT_DOUBLE_EQ(SeriesOf(laid->model, 200)->StartY - SeriesOf(laid->model, 400)->StartY, 2);
}

TEST(WholePlant, ElevationsThatDoNotCloseAreReported) {
  TextLines lines = kLoop;
  ASSERT_EQ(lines[11], "3000701 -1.0 2");
  lines[11] = "3000701 -0.5 2";  // down only 1 m
  const auto laid = LayOut(lines);
  CheckPicture(*laid);
  ASSERT_EQ(laid->layout.Unclosed.size(), 1u);
  const std::vector<std::string> report = PlantLayoutReport(laid->layout);
  EXPECT_NE(
      report.front().find("не сходятся у связей " + std::to_string(laid->layout.Unclosed.front())),
      std::string::npos)
      << report.front();
}

TEST(WholePlant, ComponentsThatDoNotBuildAreReportedAndLeftOut) {
  TextLines lines = kLoop;
  lines.push_back("5000000 bad pipe");
  lines.push_back("5000001 1");
  lines.push_back("5000301 abc 1");
  const auto laid = LayOut(lines);
  ASSERT_EQ(laid->layout.Problems.size(), 1u);
  EXPECT_NE(laid->layout.Problems[0].find("Компонента 500"), std::string::npos);
  EXPECT_EQ(SeriesOf(laid->model, 500), nullptr);
  CheckPicture(*laid);
}

TEST(WholePlant, SavedAndLoadedTheConnectorsStay) {
  const auto laid = LayOut(kLoop);
  TSchematicModel loaded;
  LoadModelFile(ModelFileLines(laid->model, '.'), '.', loaded);
  ASSERT_EQ(loaded.Connectors.size(), 1u);
  EXPECT_EQ(loaded.Connectors[0].Junction, laid->model.Connectors[0].Junction);
  EXPECT_EQ(loaded.IndexOf(loaded.Connectors[0].From.Series),
            laid->model.IndexOf(laid->model.Connectors[0].From.Series));
  EXPECT_EQ(ModelFileLines(loaded, '.'), ModelFileLines(laid->model, '.'));
  // A deleted series takes its connectors with it.
  const int index = loaded.IndexOf(loaded.Connectors[0].To.Series);
  ASSERT_TRUE(DeleteSeries(loaded, index, loaded.Series[static_cast<size_t>(index)]->Name));
  EXPECT_TRUE(loaded.Connectors.empty());
}

// Every heat-structure piece lies along the volume it faces: the same start and vector as a
// volume of a component series. Each structure of a side is drawn once. Returns the pieces
// by heat structure, side (the sign of the shift) and structure.
std::set<std::tuple<int32_t, int32_t, int32_t>> CheckHeatPieces(const TSchematicModel& model) {
  std::vector<std::array<double, 4>> volumes;  // start x, y, dx, dy
  for (const auto& s : model.Series) {
    if (s->SourceKind != TSourceKind::HydrodynamicVolumes) continue;
    double x = s->StartX, y = s->StartY;
    for (const TVol& v : s->Volumes) {
      volumes.push_back({x, y, v.DX, v.DY});
      x += v.DX;
      y += v.DY;
    }
  }
  std::set<std::tuple<int32_t, int32_t, int32_t>> drawn;
  for (const auto& s : model.Series) {
    if (s->SourceKind != TSourceKind::HeatStructureSurface) continue;
    double x = s->StartX, y = s->StartY;
    for (const TVol& v : s->Volumes) {
      const bool along = std::any_of(volumes.begin(), volumes.end(), [&](const auto& w) {
        return std::abs(w[0] - x) < 1e-9 && std::abs(w[1] - y) < 1e-9 &&
               std::abs(w[2] - v.DX) < 1e-9 && std::abs(w[3] - v.DY) < 1e-9;
      });
      EXPECT_TRUE(along) << s->Name << " structure " << v.VolumeNumber;
      EXPECT_TRUE(drawn.insert({v.ComponentNumber, s->Shift > 0 ? 1 : -1, v.VolumeNumber}).second)
          << s->Name << " structure " << v.VolumeNumber << " drawn twice";
      x += v.DX;
      y += v.DY;
    }
  }
  return drawn;
}

// Heat structures beside the loop: on the left, three structures share the bottom leg's
// one volume and a fourth faces the riser's second volume; on the right, two face the
// riser's two volumes.
TEST(WholePlant, HeatStructuresBesideTheVolumesTheyFace) {
  TextLines lines = kLoop;
  lines.insert(lines.end(),
               {"11001000 3 4 2 0 0.1", "11001501 400010000 0 1 0 1.0 3",
                "11001502 100020000 0 1 0 1.0 4", "11001601 100010000 10000 1 0 1.0 2"});
  const auto laid = LayOut(lines, true);
  CheckPicture(*laid);
  const auto drawn = CheckHeatPieces(laid->model);
  const std::set<std::tuple<int32_t, int32_t, int32_t>> expected = {
      {11001, -1, 1}, {11001, -1, 2}, {11001, -1, 3}, {11001, -1, 4}, {11001, 1, 1}, {11001, 1, 2}};
  EXPECT_EQ(drawn, expected);
  // The three beside one volume are three stripes side by side, each the volume's length,
  // following the leg; the one further along the riser starts beside its volume.
  const TSeries* bottom = SeriesOf(laid->model, 400);
  const TSeries* riser = SeriesOf(laid->model, 100);
  std::set<int32_t> shifts;
  int32_t besideBottom = 0, unattached = 0;
  for (const auto& s : laid->model.Series) {
    if (s->SourceKind != TSourceKind::HeatStructureSurface) continue;
    EXPECT_EQ(s->Name, "11001");
    if (s->AttachedTo == bottom) {
      ++besideBottom;
      shifts.insert(s->Shift);
      EXPECT_EQ(s->Size, 1);
    } else if (s->AttachedTo == nullptr) {
      ++unattached;
      double x, y;
      PointOf({riser, 1, TSeriesPoint::TAt::Start}, x, y);
      EXPECT_DOUBLE_EQ(s->StartX, x);
      EXPECT_DOUBLE_EQ(s->StartY, y);
    } else {
      EXPECT_EQ(s->AttachedTo, riser);
      EXPECT_EQ(s->MeshPoint, 4);  // the right side's last mesh point
    }
  }
  EXPECT_EQ(besideBottom, 3);
  EXPECT_EQ(shifts, (std::set<int32_t>{-6, -8, -10}));
  EXPECT_EQ(unattached, 1);
  EXPECT_EQ(laid->layout.HeatStructures, 5);
}

// A 2 cm plenum between two 5 m legs, the loop closed by a 10.02 m downcomer: to scale the
// plenum is a pixel in a screen's picture; drawn, every level keeps its order, the loop
// closes, and the plenum is drawn as tall as a short volume must be to be read. Its true
// rise stays with it, also through a model file.
TEST(WholePlant, AShortPlenumBetweenLongLegsIsDrawnLegible) {
  const TextLines lines = {
      "1000000 legA pipe",      "1000001 5",
      "1000301 1.0 5",          "1000701 1.0 5",
      "2000000 plenum snglvol", "2000101 0.1 0.02 0.0 0.0 90.0 0.02",
      "3000000 legB pipe",      "3000001 5",
      "3000301 1.0 5",          "3000701 1.0 5",
      "4000000 down pipe",      "4000001 1",
      "4000301 10.02 1",        "4000701 -10.02 1",
      "1500000 j1 sngljun",     "1500101 100010000 200000000 0.1",
      "2500000 j2 sngljun",     "2500101 200010000 300000000 0.1",
      "3500000 j3 sngljun",     "3500101 300010000 400000000 0.1",
      "4500000 j4 sngljun",     "4500101 400010000 100000000 0.1",
  };
  const auto toScale = LayOut(lines, false, true);
  EXPECT_LT(MeasurePicture(toScale->model, 1400, 900).ShareOfVolumes(), 1.0);

  const auto laid = LayOut(lines);
  CheckPicture(*laid);
  EXPECT_TRUE(laid->layout.Unclosed.empty());
  const TPictureFigures figures = MeasurePicture(laid->model, 1400, 900);
  EXPECT_EQ(figures.VolumesOf6Pixels, figures.Volumes);
  const TSeries* plenum = SeriesOf(laid->model, 200);
  const TSeries* legA = SeriesOf(laid->model, 100);
  const TSeries* legB = SeriesOf(laid->model, 300);
  ASSERT_TRUE(plenum && legA && legB);
  // The order of the levels: the plenum between the legs, going up.
  EXPECT_GT(plenum->Volumes[0].DY, 0);
  EXPECT_NEAR(plenum->StartY, legA->StartY + legA->EndY - legA->StartY, 1e-9);
  EXPECT_GT(legB->StartY, legA->StartY);
  for (const auto* s : {plenum, legA, legB}) {
    double rise = 0;
    for (const TVol& v : s->Volumes) rise += Rise(v);
    EXPECT_NEAR(rise, s == plenum ? 0.02 : 5.0, 1e-12) << s->Name;
  }
  TSchematicModel loaded;
  LoadModelFile(ModelFileLines(laid->model, '.'), '.', loaded);
  ASSERT_EQ(loaded.Count(), laid->model.Count());
  const TVol& back = loaded.Series[static_cast<size_t>(laid->model.IndexOf(plenum))]->Volumes[0];
  EXPECT_EQ(back.TrueRise, std::optional<double>(0.02));
  EXPECT_DOUBLE_EQ(back.Length, 0.02);
  EXPECT_DOUBLE_EQ(back.DY, plenum->Volumes[0].DY);
}

// A long line of pipes that go up, down or along: vertical neighbours would lie on each
// other, so some stand aside; every junction still touches or is a connector at one height.
TEST(WholePlant, ALongLineOfPipes) {
  TextLines lines = {"= a long line"};
  const char* rises[] = {"0.0", "1.0", "-1.0", "0.5", "1.0", "-1.0"};
  for (int c = 1; c <= 150; ++c) {
    const std::string n = std::to_string(c + 100);
    lines.push_back(n + "0000 p" + n + " pipe");
    lines.push_back(n + "0001 3");
    lines.push_back(n + "0301 1.0 3");
    lines.push_back(n + "0701 " + rises[c % 6] + " 3");
  }
  for (int c = 1; c < 150; ++c) {
    const std::string j = std::to_string(c + 400);
    lines.push_back(j + "0000 j" + j + " sngljun");
    lines.push_back(j + "0101 " + std::to_string(c + 100) + "010000 " + std::to_string(c + 101) +
                    "000000 0.1");
  }
  const auto laid = LayOut(lines);
  EXPECT_EQ(laid->layout.Components, 150);
  EXPECT_TRUE(laid->layout.Unclosed.empty());
  CheckPicture(*laid);
}

// Larger made-up plants of pipes and branches: lines, loops that hang on each other, trees.
TEST(WholePlant, MadeUpPlantsOfEveryShape) {
  for (const char* shape : {"line", "loops", "branches"}) {
    const auto laid = LayOut(test::SyntheticPlant(shape, 240));
    EXPECT_EQ(laid->layout.Components, 240) << shape;
    EXPECT_TRUE(laid->layout.Unclosed.empty()) << shape;
    CheckPicture(*laid);
  }
}

// A pipe fed by a time-dependent volume built 2 km long, and a long level pipe of short
// volumes beside a short riser: drawn to scale the picture is all time-dependent volume.
const TextLines kFedPipe = {
    "1000000 source tmdpvol", "1000101 0.5 2000.0 0.0 0.0 0.0 0.0",
    "2000000 riser pipe",     "2000001 4",
    "2000301 0.5 4",          "2000701 0.5 4",
    "3000000 level pipe",     "3000001 40",
    "3000301 1.0 40",         "3000701 0.0 40",
    "1500000 feed sngljun",   "1500101 100010000 200000000 0.1",
    "2500000 on sngljun",     "2500101 200010000 300000000 0.1",
};

TEST(WholePlant, DrawnLengthsLetThePlantBeReadAndKeepEveryHeight) {
  const auto drawn = LayOut(kFedPipe);
  const auto toScale = LayOut(kFedPipe, false, true);
  CheckPicture(*drawn);
  CheckPicture(*toScale);
  const TPictureFigures before = MeasurePicture(toScale->model, 1400, 900);
  const TPictureFigures after = MeasurePicture(drawn->model, 1400, 900);
  EXPECT_LT(before.ShareOfVolumes(), 0.1);
  EXPECT_GE(after.ShareOfVolumes(), 0.9);
  EXPECT_EQ(after.ComponentsOf12Pixels, after.Components);
  // To scale: every volume as long as the deck says. Drawn: every height as the deck says;
  // the time-dependent volume small and level, whatever its length.
  for (const auto& laid : {toScale.get(), drawn.get()}) {
    for (const TVol& volume : SeriesOf(laid->model, 200)->Volumes) EXPECT_DOUBLE_EQ(volume.DY, 0.5);
  }
  for (const int32_t c : {100, 200, 300}) {
    for (const TVol& volume : SeriesOf(toScale->model, c)->Volumes) {
      EXPECT_NEAR(std::hypot(volume.DX, volume.DY), volume.Length, 1e-9) << c;
    }
  }
  const TVol& source = SeriesOf(drawn->model, 100)->Volumes.front();
  EXPECT_EQ(source.DY, 0.0);
  EXPECT_DOUBLE_EQ(source.Length, 2000.0);  // the true length stays, for the model file
  EXPECT_LE(std::abs(source.DX), 0.5);      // beside a riser 2 m tall
  EXPECT_GT(std::abs(source.DX) * after.PixelsPerUnit, 12);
}

// A test facility as wide plants are (tests' WideFacility: four parts not joined to each
// other, manifolds of 5 cm level volumes, a 3 cm plenum): laid out whole it meets what every
// shared deck meets, with and without heat structures; its parts stand in rows as well as
// columns, so that the picture is not a strip; no two component numbers lie on each other.
TEST(WholePlant, AWideFacilityFillsThePicture) {
  for (const bool heat : {false, true}) {
    SCOPED_TRACE(heat ? "with heat structures" : "without");
    const auto laid = LayOut(test::WideFacility(), heat);
    EXPECT_EQ(laid->layout.Components, 54);
    EXPECT_TRUE(laid->layout.Problems.empty());
    EXPECT_TRUE(laid->layout.Unclosed.empty());
    EXPECT_EQ(laid->layout.Crossings, 0);
    EXPECT_EQ(laid->layout.HeatStructures > 0, heat);
    CheckPicture(*laid);
    const TPictureFigures figures = MeasurePicture(laid->model, 1400, 900);
    EXPECT_GE(figures.ShareOfPieces(), 0.95);
    EXPECT_EQ(figures.ComponentsOf12Pixels, figures.Components);
    if (heat) CheckHeatPieces(laid->model);

    // The parts: the primary loop (100), the secondary side (300), the test section (400),
    // the injection line (500). One stands above another, and the picture keeps about the
    // shape of a screen's.
    std::map<int32_t, TBox> parts;
    TBox all;
    for (const auto& s : laid->model.Series) {
      if (s->SourceKind != TSourceKind::HydrodynamicVolumes) continue;
      const int32_t c = s->ComponentNumber;
      TBox& box = parts[c < 300 ? 100 : c / 100 * 100];
      for (TBox* b : {&box, &all}) {
        b->Add(s->StartX + s->ExtentMinX, s->StartY + s->ExtentMinY);
        b->Add(s->StartX + s->ExtentMaxX, s->StartY + s->ExtentMaxY);
      }
    }
    ASSERT_EQ(parts.size(), 4u);
    bool above = false;
    for (const auto& [a, low] : parts) {
      for (const auto& [b, high] : parts) above = above || high.minY > low.maxY;
    }
    EXPECT_TRUE(above);
    EXPECT_LT((all.maxX - all.minX) / (all.maxY - all.minY), 2.0);
    for (const auto& [a, one] : parts) {
      for (const auto& [b, other] : parts) {
        if (a != b) {
          EXPECT_FALSE(one.Meets(other)) << a << " " << b;
        }
      }
    }

    // The numbers as the window draws them with "Номера", in a 1,400 x 900 paint box.
    TSchematicTransform transform;
    RecomputeTransform(transform, laid->model, 1400, 900, TViewOptions{true});
    const auto labels =
        ComponentLabels(laid->model, transform, 1400, 900, [](const std::string& text) {
          return std::pair{7 * static_cast<int>(text.size()), 12};
        });
    EXPECT_GE(labels.size(), 44u);  // most components keep their number
    for (size_t i = 0; i < labels.size(); ++i) {
      for (size_t j = i + 1; j < labels.size(); ++j) {
        const TLabel& a = labels[i];
        const TLabel& b = labels[j];
        EXPECT_FALSE(a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height &&
                     b.Y < a.Y + a.Height)
            << a.Text << " " << b.Text;
      }
    }
  }
}

TEST(WholePlant, SharedDecks) {
  const struct {
    const char* deck;
    int32_t components;
    int32_t crossings;
  } decks[] = {
      {"lm_pwr_channel_input.i", 3, 0},
      {"msre_project_transient.i", 19, 0},
      {"uw_rccsexp.i", 32, 0},
      {"typpwr.i", 67, 0},
  };
  for (const auto& d : decks) {
    const auto path = test::SharedDir() / "decks" / d.deck;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared deck " << path;
    for (const bool heat : {false, true}) {
      SCOPED_TRACE(std::string(d.deck) + (heat ? " with heat structures" : " without"));
      const auto laid = LayOut(ReadTextFile(path), heat);
      EXPECT_EQ(laid->layout.Components, d.components);
      EXPECT_EQ(laid->layout.HeatStructures > 0, heat);
      EXPECT_TRUE(laid->layout.Unclosed.empty());
      EXPECT_LE(laid->layout.Crossings, d.crossings);
      CheckPicture(*laid);
      // Readable in a 1,400 x 900 picture drawn to one scale: every drawn piece, heat-structure
      // pieces too, 6 px or more in 95 of a hundred, every component 12 px or more.
      const TPictureFigures figures = MeasurePicture(laid->model, 1400, 900);
      EXPECT_GE(figures.ShareOfPieces(), 0.95);
      EXPECT_EQ(figures.ComponentsOf12Pixels, figures.Components);
      if (heat) {
        CheckHeatPieces(laid->model);
        CheckHeatPieces(LayOut(ReadTextFile(path), true, true)->model);
      }
    }
  }
}

}  // namespace
}  // namespace telk
