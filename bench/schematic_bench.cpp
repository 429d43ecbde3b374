// The schematic: drawing 10,000 volumes into a 1000 x 600 image through our geometry and
// colours against painting the same polygons directly; building a series for every
// component of the largest shared deck against reading that deck; laying that whole plant
// out.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <numeric>
#include <random>

#include <algorithm>
#include "animation/animation.h"
#include "animation/explore.h"
#include "animation/view.h"
#include "deck/componenttable.h"
#include "deck/deckcards.h"
#include "deck/deckreader.h"
#include "paint/schematicpainter.h"
#include "schematic/builders.h"
#include "schematic/drawing.h"
#include "schematic/plantlayout.h"

namespace {

// One volume to draw: a segment from (x1, y1) to (x2, y2) in image pixels, with the volume's
// shape, size and value range, and the colour scale it is coloured by.
struct Volume {
  int x1, y1, x2, y2;
  telk::TVol vol;
  telk::TColourScale scale;
};

// Seeded with 1, so DrawThroughOurCode and PaintDirectly draw the same 10,000 volumes on every
// run. Starts lie inside the 1000 x 600 image, and lengths of 5 to 20 pixels can carry a segment
// past its right or bottom edge.
std::vector<Volume> Volumes() {
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(0, 999), y(0, 599), length(5, 20), shape(0, 2), scale(0, 2);
  std::uniform_real_distribution<double> value(0, 1);
  std::vector<Volume> volumes(10000);
  for (Volume& v : volumes) {
    v.x1 = x(random);
    v.y1 = y(random);
    v.x2 = v.x1 + length(random);
    // About half the segments stay level (y2 == y1) and the rest slope down by 5 to 20 pixels. The
    // parity test takes its own draw from the engine.
    v.y2 = v.y1 + (random() % 2 ? length(random) : 0);
    // Draws of 0, 1 and 2 are cast to TShape and TColourScale, so only the enumerators with those
    // values are used.
    v.vol.Shape = static_cast<telk::TShape>(shape(random));
    v.vol.Size = 5;
    v.vol.RangeMin = 0;
    v.vol.RangeMax = 1;
    // The value is drawn inside the 0..1 range set on the two lines above.
    v.vol.ValueIntercept = value(random);
    v.scale = static_cast<telk::TColourScale>(scale(random));
  }
  return volumes;
}

void DrawThroughOurCode(benchmark::State& state) {
  const std::vector<Volume> volumes = Volumes();
  QImage image(1000, 600, QImage::Format_RGB32);
  // A fresh painter each iteration begins and ends painting on the same image. Every volume's
  // outline and colour are worked out again inside the timed loop, which is the work PaintDirectly
  // leaves out.
  for (auto _ : state) {
    QPainter painter(&image);
    for (const Volume& v : volumes) {
      telk::PaintVolumeOutline(painter,
                               telk::VolumeOutline(v.vol.Shape, v.vol.Size, v.x1, v.y1, v.x2, v.y2),
                               telk::ToQColor(telk::VolumeColour(v.vol, 0.0, v.scale)));
    }
  }
}
BENCHMARK(DrawThroughOurCode)->Unit(benchmark::kMillisecond);

// The same shapes and colours, worked out beforehand: only the painting is left.
void PaintDirectly(benchmark::State& state) {
  const std::vector<Volume> volumes = Volumes();
  struct Ready {
    telk::TVolumeOutline outline;
    QColor colour;
    QPolygon polygon;
  };
  std::vector<Ready> ready;
  for (const Volume& v : volumes) {
    Ready r{telk::VolumeOutline(v.vol.Shape, v.vol.Size, v.x1, v.y1, v.x2, v.y2),
            telk::ToQColor(telk::VolumeColour(v.vol, 0.0, v.scale)),
            {}};
    // The outline's first count points are copied into a QPolygon outside the timed loop.
    for (int i = 0; i < r.outline.count; ++i)
      r.polygon << QPoint(r.outline.points[i].x, r.outline.points[i].y);
    ready.push_back(r);
  }
  QImage image(1000, 600, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    for (const Ready& r : ready) {
      painter.setBrush(r.colour);
      // An ellipse is drawn in the rectangle whose opposite corners are its first two points;
      // every other kind is filled as a convex polygon.
      if (r.outline.kind == telk::TVolumeOutline::Kind::Ellipse) {
        painter.drawEllipse(QRect(r.polygon[0], r.polygon[1]));
      } else {
        painter.drawConvexPolygon(r.polygon);
      }
    }
  }
}
BENCHMARK(PaintDirectly)->Unit(benchmark::kMillisecond);

// A playback tick on a model of 10,000 volumes (100 series of 100): the interval search,
// the value lines when the interval moves (every tenth tick here), the frame painted.
void PlaybackTick(benchmark::State& state) {
  // 100 series of 100 volumes, each series on its own StartY, with shape and colour scale cycling
  // through 0..2.
  telk::TSchematicModel model;
  for (int s = 0; s < 100; ++s) {
    auto series = std::make_unique<telk::TSeries>();
    series->StartY = s;
    series->Shape = static_cast<telk::TShape>(s % 3);
    series->ColourScale = static_cast<telk::TColourScale>(s % 3);
    for (int v = 0; v < 100; ++v) {
      telk::TVol volume;
      volume.DX = 1;
      // Odd volumes rise by 0.3, so each series zigzags.
      volume.DY = v % 2 ? 0.3 : 0;
      series->Volumes.push_back(volume);
    }
    // The series is updated after its volumes are filled and before the model takes ownership of
    // it.
    telk::UpdateSeries(*series);
    model.AddSeries(std::move(series));
  }
  // 200 rows with times 0, 0.1, ..., 19.9 and one column per volume. For example, the value at r =
  // 1, c = 3 is (7 + 3) % 100 / 100 = 0.1.
  telk::TAnimationTable table({}, '.');
  std::vector<float> row(10000);
  for (int r = 0; r < 200; ++r) {
    for (int c = 0; c < 10000; ++c) row[c] = static_cast<float>((r * 7 + c) % 100 / 100.0);
    table.AppendRow(static_cast<float>(r * 0.1), row);
  }
  telk::TPlaybackState playback;
  // Play sets T, T1 and T2 before the first tick, and the transform fits the model to the 1000 x
  // 600 frame.
  telk::Play(playback, model, table);
  telk::TSchematicTransform transform;
  telk::RecomputeTransform(transform, model, 1000, 600);
  QImage frame(1000, 600, QImage::Format_RGB32);
  frame.fill(Qt::white);
  for (auto _ : state) {
    // Rows lie 0.1 apart and T steps by 0.01, so the interval search runs only when T leaves [T1,
    // T2], about every tenth tick.
    if (playback.T < playback.T1 || playback.T > playback.T2)
      telk::SearchInterval(playback, model, table);
    telk::PaintSchematic(frame, model, transform, playback.T);
    playback.T += 0.01;
    // When playback stops at the table's end, Play is called again so later ticks keep being
    // timed.
    if (!playback.TimerEnabled) telk::Play(playback, model, table);
  }
}
BENCHMARK(PlaybackTick)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("median", [](const std::vector<double>& v) {
      // The median is the middle of a sorted copy. With the 3 repetitions it is the second
      // smallest; with an even count it would be the upper of the two middle values.
      std::vector<double> sorted = v;
      std::sort(sorted.begin(), sorted.end());
      return sorted[sorted.size() / 2];
    });

std::filesystem::path LargestDeck() {
  return std::filesystem::path(TELK_SHARED_DIR) / "decks" / "typpwr.i";
}

void ReadDeck(benchmark::State& state) {
  // Without the shared deck the benchmark reports an error and skips instead of failing the whole
  // run.
  if (!std::filesystem::exists(LargestDeck())) return state.SkipWithError("no shared deck");
  for (auto _ : state) {
    // Each iteration reads, parses and sorts the deck. DoNotOptimize keeps the result from being
    // discarded.
    telk::TDeck deck = telk::ParseDeck(telk::ReadTextFile(LargestDeck()));
    telk::SortComponentTable(deck.ComponentTable);
    benchmark::DoNotOptimize(deck.ComponentTable.data());
  }
}
BENCHMARK(ReadDeck)->Unit(benchmark::kMicrosecond);

void BuildEveryComponent(benchmark::State& state) {
  if (!std::filesystem::exists(LargestDeck())) return state.SkipWithError("no shared deck");
  // The deck is parsed once outside the loop, but the cards are rebuilt each iteration, so card
  // indexing is timed together with building.
  const telk::TDeck deck = telk::ParseDeck(telk::ReadTextFile(LargestDeck()));
  for (auto _ : state) {
    const telk::TDeckCards cards(deck.Model.DeckText);
    telk::TSchematicModel model;
    for (const telk::TRelapCompVol& c : deck.Model.Components) {
      // Heat structures are left out here; LayOutWholePlant includes them.
      if (c.Type != "HeatStruct") {
        telk::BuildSeriesFromComponent(model, cards, std::to_string(c.Number), c.Name,
                                       {false, true, 2, 5}, '.');
      }
    }
    benchmark::DoNotOptimize(model.Series.data());
  }
}
BENCHMARK(BuildEveryComponent)->Unit(benchmark::kMicrosecond);

// "Вся схема" with heat structures on that deck: building, placing, connectors, crossings.
void LayOutWholePlant(benchmark::State& state) {
  if (!std::filesystem::exists(LargestDeck())) return state.SkipWithError("no shared deck");
  const telk::TDeck deck = telk::ParseDeck(telk::ReadTextFile(LargestDeck()));
  // Unlike BuildEveryComponent, the cards are made once, so only building and laying out are
  // timed.
  const telk::TDeckCards cards(deck.Model.DeckText);
  for (auto _ : state) {
    telk::TSchematicModel model;
    const telk::TPlantLayout layout =
        telk::BuildWholePlant(model, deck.Model, cards, {true, false}, {false, false, 2, 5}, '.');
    benchmark::DoNotOptimize(layout.Crossings);
  }
}
BENCHMARK(LayOutWholePlant)->Unit(benchmark::kMillisecond);

// The read-out under the mouse on that plant with heat structures, in a 1,400 x 900 paint
// box: finding the volume under a pixel, for pixels all over the picture.
void VolumeUnderTheMouse(benchmark::State& state) {
  if (!std::filesystem::exists(LargestDeck())) return state.SkipWithError("no shared deck");
  const telk::TDeck deck = telk::ParseDeck(telk::ReadTextFile(LargestDeck()));
  const telk::TDeckCards cards(deck.Model.DeckText);
  telk::TSchematicModel model;
  telk::BuildWholePlant(model, deck.Model, cards, {true, false}, {false, false, 2, 5}, '.');
  telk::TSchematicTransform transform;
  telk::RecomputeTransform(transform, model, 1400, 900);
  std::mt19937 random(1);
  std::uniform_int_distribution<int> x(0, 1399), y(0, 899);
  // Counts the random pixels that land on a volume; the hit counter divides this by the number of
  // iterations.
  int64_t found = 0;
  for (auto _ : state) {
    found += telk::VolumeAt(model, transform, x(random), y(random)).has_value() ? 1 : 0;
  }
  // The volumes counter is the sum of every series' volume count.
  state.counters["volumes"] = static_cast<double>(
      std::accumulate(model.Series.begin(), model.Series.end(), size_t{0},
                      [](size_t n, const auto& s) { return n + s->Volumes.size(); }));
  state.counters["hit"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(VolumeUnderTheMouse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform must be set before QGuiApplication is constructed, so the benchmarks
  // need no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
