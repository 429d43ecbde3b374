#include "schematic/plantlayout.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "schematic/crosscount.h"
#include "schematic/drawnlengths.h"
#include "schematic/heatstructurelayout.h"
#include "schematic/plantgraph.h"
#include "schematic/plantsearch.h"
#include "shell/error.h"

namespace telk {
namespace {

// Ends closer than this (model units, metres in a deck) are at the same height.
constexpr double kSameHeight = 1e-3;
// The shape of a screen's picture (1,400 x 900 less margins) and how many times the drawn
// lengths are chosen again to fit it.
constexpr double kPictureRatio = 1.5;
constexpr int kRounds = 8;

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
  TBox box;
  for (const TNode& node : graph.nodes) {
    for (size_t k = 0; k < node.dx.size(); ++k) {
      box.Add(node.x + node.sense * node.dx[k], node.y + node.dy[k]);
    }
  }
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
  } else {
    // Shorter horizontal runs, round by round, while the plant is much wider than a
    // screen's picture of it: then its one scale is set by the width and the heights
    // shrink with it. The search does not make the width fall evenly with the runs, so the
    // narrowest round is kept. The rounds search quickly (on a plant of a few hundred
    // components that is the whole search); the lengths chosen are then searched in full.
    // First the heights: the levels where the junctions place the components to scale.
    TDrawnLengths sizes, narrowest;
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
    const bool keepLast = WidthOverHeight(graph) <= best;
    if (!keepLast || !searchedInFull) {
      RestoreShapes(series, shapes);
      ChooseDrawnLengths(series, components, keepLast ? sizes : narrowest);
      LayOut(graph, series, components.Junctions, left);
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
