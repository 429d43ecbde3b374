#include "schematic/plantlayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "schematic/crosscount.h"
#include "schematic/drawnlengths.h"
#include "schematic/heatstructurelayout.h"
#include "schematic/partsarrangement.h"
#include "schematic/plantgraph.h"
#include "schematic/plantsearch.h"
#include "shell/error.h"

namespace telk {
namespace {

// Ends closer than this (model units, metres in a deck) are at the same height.
constexpr double kSameHeight = 1e-3;
// The shape of a screen's picture (1,400 x 900 less margins) and how many times the drawn
// lengths are chosen again to fit it.
constexpr double kPictureWidth = 1400 - 60, kPictureHeight = 900 - 60;
constexpr double kPictureRatio = 1.5;
constexpr int kRounds = 8;
// How many times the plant is drawn again once its picture is known.
constexpr int kLooks = 2;

}  // namespace

double RightOfPicture(const TSchematicModel& model) {
  double left = 0;
  for (const auto& series : model.Series) {
    left = std::max({left, series->StartX + series->ExtentMaxX + 1.0});
  }
  return left;
}

namespace {

// A series for every hydrodynamic component; a component that does not build is left out
// and named.
std::vector<TSeries*> BuildComponentSeries(TSchematicModel& model,
                                           const TComponentModel& components,
                                           const TDeckCards& deck, const TBuildSettings& asked,
                                           char sep, TPlantLayout& result) {
  TBuildSettings settings = asked;
  settings.Flipped = false;
  settings.AttachToLast = false;
  std::vector<TSeries*> built;
  std::set<int32_t> numbers;
  for (const TRelapCompVol& component : components.Components) {
    if (component.Type == "HeatStruct" || numbers.contains(component.Number)) continue;
    const std::string number = std::to_string(component.Number);
    try {
      TSeries& series =
          BuildSeriesFromComponent(model, deck, number, component.Name, settings, sep);
      if (series.Volumes.empty()) {
        result.Problems.push_back("Компонента " + number + ": нет объемов");
        model.Series.pop_back();
        continue;
      }
      numbers.insert(component.Number);
      built.push_back(&series);
    } catch (const Error& error) {
      result.Problems.push_back(error.what());
      model.Series.pop_back();  // the series of the component that did not build
    }
  }
  result.Components = static_cast<int32_t>(built.size());
  return built;
}

// The volumes' vectors as they are, to start each round of drawn lengths from.
std::vector<std::vector<TPoint>> TrueShapes(const std::vector<TSeries*>& series) {
  std::vector<std::vector<TPoint>> shapes;
  for (const TSeries* s : series) {
    shapes.emplace_back();
    for (const TVol& volume : s->Volumes) shapes.back().push_back({volume.DX, volume.DY});
  }
  return shapes;
}

void RestoreShapes(const std::vector<TSeries*>& series,
                   const std::vector<std::vector<TPoint>>& shapes) {
  for (size_t i = 0; i < series.size(); ++i) {
    for (size_t v = 0; v < shapes[i].size(); ++v) {
      series[i]->Volumes[v].DX = shapes[i][v].x;
      series[i]->Volumes[v].DY = shapes[i][v].y;
    }
    UpdateSeries(*series[i]);
  }
}

// The plant's graph of the series as they are now, laid out from `left` on, the search
// spending up to `workPerNode` (see TPlantSearch::Improve); whether it finished.
bool LayOut(TPlantGraph& graph, const std::vector<TSeries*>& series,
            const std::vector<TRelapCompJun>& junctions, double left,
            int64_t workPerNode = TPlantSearch::kThorough) {
  graph = {};
  for (TSeries* s : series) {
    graph.nodes.emplace_back();
    graph.nodes.back().series = s;
    graph.nodes.back().Measure();
  }
  ConnectNodes(graph, junctions);
  TPlantSearch search(graph);
  search.BuildForest();
  const bool finished = search.Improve(workPerNode);
  search.Arrange(left);
  return finished;
}

// Width over height of the laid-out plant (0 for a plant of no height).
double WidthOverHeight(const TPlantGraph& graph) {
  const TBox box = PlantBox(graph);
  if (box.Empty() || !(box.maxY > box.minY)) return 0;
  return (box.maxX - box.minX) / (box.maxY - box.minY);
}

// The series where the search put their nodes, and the junctions whose ends do not touch
// as connectors.
void ApplyToModel(const TPlantGraph& graph, TSchematicModel& model, TPlantLayout& result) {
  for (const TNode& node : graph.nodes) {
    node.series->StartX = node.x;
    node.series->StartY = node.y;
    for (TVol& volume : node.series->Volumes) volume.DX = node.sense * std::abs(volume.DX);
    UpdateSeries(*node.series);
  }
  for (const TEdge& edge : graph.edges) {
    if (Touching(graph, edge)) continue;
    const TNode& a = graph.nodes[edge.a];
    const TNode& b = graph.nodes[edge.b];
    if (std::abs(a.At(edge.endA).y - b.At(edge.endB).y) > kSameHeight) {
      result.Unclosed.push_back(edge.junction);
    }
    model.Connectors.push_back({edge.junction,
                                {a.series, edge.endA.volume, edge.endA.at},
                                {b.series, edge.endB.volume, edge.endB.at}});
    ++result.Connectors;
  }
}

// The plant drawn with the lengths `sizes` gives: heights first (the levels where the
// junctions place the components to scale), then horizontal runs shortened, round by round,
// while the plant is much wider than a screen's picture of it: then its one scale is set by
// the width and the heights shrink with it. The search does not make the width fall evenly
// with the runs, so the narrowest round is kept. The rounds search quickly (on a plant of a
// few hundred components that is the whole search); the lengths chosen are then searched
// in full.
bool LayOutDrawn(TPlantGraph& graph, const std::vector<TSeries*>& series,
                 const TComponentModel& components, double left, TDrawnLengths sizes) {
  TDrawnLengths narrowest;
  LayOut(graph, series, components.Junctions, left, TPlantSearch::kQuick);
  ChooseDrawnHeights(graph, components, sizes);
  const std::vector<std::vector<TPoint>> shapes = TrueShapes(series);
  double best = INFINITY;
  bool searchedInFull = false;
  for (int round = 0;; ++round) {
    RestoreShapes(series, shapes);
    ChooseDrawnLengths(series, components, sizes);
    searchedInFull = LayOut(graph, series, components.Junctions, left, TPlantSearch::kQuick);
    const double ratio = WidthOverHeight(graph);
    if (ratio < best) {
      best = ratio;
      narrowest = sizes;
    }
    if (ratio <= kPictureRatio) break;
    if (round == kRounds || sizes.Threshold < sizes.Least) break;
    sizes.Threshold *= std::max(0.25, kPictureRatio / ratio);
  }
  if (WidthOverHeight(graph) > best) {
    RestoreShapes(series, shapes);
    ChooseDrawnLengths(series, components, narrowest);
    searchedInFull = LayOut(graph, series, components.Junctions, left, TPlantSearch::kQuick);
  }
  return searchedInFull;
}

// The model units one pixel is when the laid-out plant is fitted into a screen's picture
// (margins aside); 0 for a plant of no size.
double PixelOf(const TPlantGraph& graph) {
  const TBox box = PlantBox(graph);
  if (box.Empty()) return 0;
  return std::max((box.maxX - box.minX) / kPictureWidth, (box.maxY - box.minY) / kPictureHeight);
}

// The share of the laid-out plant's volumes drawn as long as `sizes` asks in pixels, in a
// component drawn as long as it asks too (1 for a plant of no volumes).
double LegibleShare(const TPlantGraph& graph, double pixel, const TDrawnLengths& sizes) {
  int64_t volumes = 0, legible = 0;
  for (const TNode& node : graph.nodes) {
    double component = 0;
    int64_t long_enough = 0;
    for (size_t k = 1; k < node.dx.size(); ++k) {
      const double length =
          std::hypot(node.dx[k] - node.dx[k - 1], node.dy[k] - node.dy[k - 1]) / pixel;
      long_enough += length >= sizes.LeastPixels ? 1 : 0;
      component += length;
    }
    volumes += static_cast<int64_t>(node.dx.size()) - 1;
    if (component >= sizes.LeastComponentPixels) legible += long_enough;
  }
  return volumes == 0 ? 1 : static_cast<double>(legible) / static_cast<double>(volumes);
}

// How many pairs of volumes of different components cross where the graph has them.
int32_t Crossings(const TPlantGraph& graph) {
  std::vector<TSegment> segments;
  for (size_t n = 0; n < graph.nodes.size(); ++n) {
    const TNode& node = graph.nodes[n];
    for (size_t k = 0; k + 1 < node.dx.size(); ++k) {
      segments.push_back({node.x + node.sense * node.dx[k], node.y + node.dy[k],
                          node.x + node.sense * node.dx[k + 1], node.y + node.dy[k + 1],
                          static_cast<int>(n)});
    }
  }
  return CountSegmentCrossings(segments, static_cast<int>(graph.nodes.size()));
}

}  // namespace

TPlantLayout BuildWholePlant(TSchematicModel& model, const TComponentModel& components,
                             const TDeckCards& deck, const TPlantOptions& options,
                             const TBuildSettings& settings, char sep) {
  TPlantLayout result;
  const double left = RightOfPicture(model);
  const std::vector<TSeries*> series =
      BuildComponentSeries(model, components, deck, settings, sep, result);
  LayOutPlant(model, series, components, options.ToScale, left, result);
  if (options.WithHeatStructures) {
    result.HeatStructures = AddHeatStructureSurfaces(model, components, deck);
  }
  result.Crossings = CountCrossings(model);
  return result;
}

void LayOutPlant(TSchematicModel& model, const std::vector<TSeries*>& series,
                 const TComponentModel& components, bool toScale, double left,
                 TPlantLayout& result) {
  TPlantGraph graph;
  if (toScale) {
    LayOut(graph, series, components.Junctions, left);
    ArrangeParts(graph, left, kPictureRatio);
  } else {
    // The least lengths are first fractions of the tallest component; once the picture of
    // the plant is known, they are also so many pixels of it, and the plant is drawn again
    // (its picture grows with them: a second look may be needed). A look is kept only if
    // it crosses no more than the first; a plant of which most volumes are too short (too
    // large for one screen's picture) is not looked at again.
    const std::vector<std::vector<TPoint>> built = TrueShapes(series);
    TDrawnLengths sizes;
    // The look kept: its graph, the lengths it drew and whether it was searched in full.
    TPlantGraph kept;
    std::vector<std::vector<TPoint>> keptShapes;
    bool keptInFull = false;
    int32_t firstCrossings = 0;
    for (int pass = 0;; ++pass) {
      RestoreShapes(series, built);
      const bool inFull = LayOutDrawn(graph, series, components, left, sizes);
      ArrangeParts(graph, left, kPictureRatio);
      const int32_t crossings = Crossings(graph);
      if (pass == 0) firstCrossings = crossings;
      if (crossings > firstCrossings) break;
      kept = graph;
      keptShapes = TrueShapes(series);
      keptInFull = inFull;
      const double pixel = PixelOf(graph);
      if (pass == kLooks || !(pixel > 0)) break;
      const double share = LegibleShare(graph, pixel, sizes);
      if (share == 1 || share < 0.5) break;
      sizes.Pixel = std::max(sizes.Pixel * 1.15, pixel);
    }
    graph = std::move(kept);
    RestoreShapes(series, keptShapes);
    // The lengths chosen, searched in full.
    if (!keptInFull) {
      LayOut(graph, series, components.Junctions, left);
      ArrangeParts(graph, left, kPictureRatio);
    }
  }
  ApplyToModel(graph, model, result);
}

std::vector<std::string> PlantLayoutWarnings(const TPlantLayout& layout) {
  std::vector<std::string> lines = layout.Problems;
  if (!layout.Unclosed.empty()) {
    std::string numbers;
    for (const int32_t junction : layout.Unclosed) {
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(junction);
    }
    lines.push_back("Высоты концов не сходятся у связей " + numbers +
                    " (изменения высот по контуру не дают в сумме ноль): они показаны линиями.");
  }
  return lines;
}

std::string PlantLayoutSummary(const TPlantLayout& layout) {
  return "Компонент: " + std::to_string(layout.Components) +
         ", теплоструктур: " + std::to_string(layout.HeatStructures) +
         ", соединительных линий: " + std::to_string(layout.Connectors) +
         ", пересечений: " + std::to_string(layout.Crossings) + ".";
}

std::vector<std::string> PlantLayoutReport(const TPlantLayout& layout) {
  std::vector<std::string> lines = PlantLayoutWarnings(layout);
  lines.push_back(PlantLayoutSummary(layout));
  return lines;
}

}  // namespace telk
