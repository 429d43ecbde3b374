/*
 * Turns an XTV file's plant into schematic series. XtvComponentModel picks the one-dimensional
 * components that are not heat structures and joins their junction ends by junction number.
 * BuildXtvPlant then makes one series per picked component, with one volume per pair of adjacent
 * faces, and hands them to the shared plant layout before counting crossings.
 */
#include "schematic/xtvplant.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "schematic/crosscount.h"

namespace telk {
namespace {

// rfind at position 0 tests for a prefix, so any type beginning with "htstr" is excluded; two
// faces are needed for at least one cell.
bool IsHydrodynamic(const TPlantComponent& component) {
  return component.Dimension == 1 && component.Faces.size() >= 2 &&
         component.Type.rfind("htstr", 0) != 0;
}

// Boundary conditions, and components of no length (a valve's one cell between two faces at
// one place): drawn small and level, as a deck's time-dependent volumes are.
std::string TypeOf(const TPlantComponent& component) {
  // Callers pass only hydrodynamic components, so Faces has at least two entries here.
  const bool noLength = component.Faces.back() == component.Faces.front();
  return component.Type == "break" || component.Type == "fill" || noLength ? "tmdpvol"
                                                                           : component.Type;
}

std::string NameOf(const TPlantComponent& component) {
  return component.Title.empty() || component.Title == "unnamed" ? component.Type : component.Title;
}

TComponentEnd EndOf(const TPlantComponent& component, const TPlantJunction& junction) {
  // 'i' gives face 1, 'I' face 2, and any other letter 3; a cell index below 1 counts as cell 1.
  const int32_t face = junction.Face == 'i' ? 1 : junction.Face == 'I' ? 2 : 3;
  return {component.Id, std::max(1, junction.CellI), face};
}

}  // namespace

TComponentModel XtvComponentModel(const TPlant& plant) {
  TComponentModel model;
  std::map<int32_t, std::vector<TComponentEnd>> ends;  // by junction number
  for (const TPlantComponent& component : plant.Components) {
    if (!IsHydrodynamic(component)) continue;
    // A component number seen before is skipped, so only the first component of that number and
    // its junctions count.
    if (std::any_of(model.Components.begin(), model.Components.end(),
                    [&](const TRelapCompVol& c) { return c.Number == component.Id; })) {
      continue;
    }
    TRelapCompVol entry;
    entry.Number = component.Id;
    entry.Name = NameOf(component);
    entry.Type = TypeOf(component);
    model.Components.push_back(entry);
    for (const TPlantJunction& junction : component.Junctions) {
      // Junction numbers of zero or below join nothing.
      if (junction.Id > 0) ends[junction.Id].push_back(EndOf(component, junction));
    }
  }
  // The map walks junction numbers in ascending order; a number named by one end only makes no
  // junction, and three ends A, B, C give A–B and A–C.
  for (const auto& [number, at] : ends) {
    // Each further end meets the first.
    for (size_t k = 1; k < at.size(); ++k) {
      model.Junctions.push_back({number, std::to_string(number), "Jun", at[0], at[k]});
    }
  }
  return model;
}

TPlantLayout BuildXtvPlant(TSchematicModel& model, const TPlant& plant, bool toScale) {
  TPlantLayout result;
  // Taken before any series is added, so the plant goes to the right of what the model already
  // held.
  const double left = RightOfPicture(model);
  const TComponentModel components = XtvComponentModel(plant);
  std::vector<TSeries*> series;
  for (const TRelapCompVol& entry : components.Components) {
    const auto component =
        std::find_if(plant.Components.begin(), plant.Components.end(),
                     [&](const auto& c) { return c.Id == entry.Number && IsHydrodynamic(c); });
    auto created = std::make_unique<TSeries>();
    created->Name = entry.Name + "  (" + std::to_string(entry.Number) + ")";
    created->SourceKind = TSourceKind::HydrodynamicVolumes;
    created->XtvChannels = true;
    created->Parameter = "alpn";  // the gas volume fraction
    created->ComponentNumber = entry.Number;
    created->Shape = TShape::Arrow;
    created->Size = 4;
    const std::vector<double>& faces = component->Faces;
    // FaceHeights must give one height per face, since both vectors are read at k + 1.
    const std::vector<double> heights = FaceHeights(*component);
    for (size_t k = 0; k + 1 < faces.size(); ++k) {
      TVol volume;
      volume.ComponentNumber = entry.Number;
      volume.VolumeNumber = static_cast<int32_t>(k + 1);
      volume.Length = std::abs(faces[k + 1] - faces[k]);
      volume.DY = heights[k + 1] - heights[k];
      // The horizontal run comes from Pythagoras: length 5 and rise 3 give DX 4; the clamp yields
      // 0 instead of the root of a negative when the rise exceeds the length.
      volume.DX = std::sqrt(std::max(0.0, volume.Length * volume.Length - volume.DY * volume.DY));
      created->Volumes.push_back(volume);
    }
    // The model takes ownership; the reference it returns is what the layout and UpdateSeries work
    // on.
    TSeries& added = model.AddSeries(std::move(created));
    UpdateSeries(added);
    series.push_back(&added);
  }
  result.Components = static_cast<int32_t>(series.size());
  LayOutPlant(model, series, components, toScale, left, result);
  result.Crossings = CountCrossings(model);
  return result;
}

}  // namespace telk
