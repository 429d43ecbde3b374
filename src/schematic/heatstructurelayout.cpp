#include "schematic/heatstructurelayout.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "schematic/builders.h"

namespace telk {
namespace {

// The band beside a component: 10 px wide, starting 5 px from its axis (as one series of
// size 5 shifted 10 px draws it).
constexpr int32_t kBandStart = 5;
constexpr int32_t kBandHalfWidth = 5;

// The faces of one side beside one component series, by the index of the volume they face.
using TFacesByVolume = std::map<size_t, std::vector<THeatStructureFace>>;

// Adds the stripes of one side beside one component series.
int32_t AddStripes(TSchematicModel& model, TSeries& owner, const TFacesByVolume& faces, int32_t h,
                   bool right, int32_t meshPoint) {
  size_t lanes = 0;
  for (const auto& [volume, beside] : faces) lanes = std::max(lanes, beside.size());
  const int32_t half = std::max<int32_t>(1, kBandHalfWidth / static_cast<int32_t>(lanes));
  const int32_t side = right ? 1 : -1;
  int32_t added = 0;
  for (size_t lane = 0; lane < lanes; ++lane) {
    TSeries* stripe = nullptr;
    size_t next = 0;  // the volume the open stripe's next piece must face
    for (const auto& [volume, beside] : faces) {
      if (lane >= beside.size()) {
        stripe = nullptr;
        continue;
      }
      if (stripe == nullptr || volume != next) {
        stripe = &model.AddSeries(NewHeatStructureSeries(h, right, meshPoint));
        stripe->Size = half;
        stripe->Shift = side * (kBandStart + half * (2 * static_cast<int32_t>(lane) + 1));
        if (volume == 0) {
          stripe->AttachedTo = &owner;
          stripe->AttachMode = TAttachMode::FromStartShifted;
        } else {
          PointOf({&owner, static_cast<int32_t>(volume), TSeriesPoint::TAt::Start}, stripe->StartX,
                  stripe->StartY);
        }
        ++added;
      }
      TVol piece = FacePiece(h, beside[lane], owner.Volumes[volume], 1.0);
      piece.Size = half;
      stripe->Volumes.push_back(piece);
      next = volume + 1;
    }
  }
  return added;
}

}  // namespace

int32_t AddHeatStructureSurfaces(TSchematicModel& model, const TComponentModel& components,
                                 const TDeckCards& deck) {
  // The component table has a row per boundary card; a side is drawn once.
  std::set<std::pair<int32_t, bool>> done;
  int32_t added = 0;
  for (const TRelapCompJun& connection : components.Junctions) {
    if (connection.Type != "HeatStruct") continue;
    const int32_t h = connection.Number;
    const bool right = connection.First.Component == h;
    if (!right && connection.Second.Component != h) continue;
    if (!done.insert({h, right}).second) continue;
    const THeatStructureSide side = ReadHeatStructureSide(deck, h, right);
    std::vector<std::pair<TSeries*, TFacesByVolume>> owners;  // in the order first faced
    for (const THeatStructureFace& face : side.Faces) {
      const auto beside = FindVolume(model, face.Component, face.VolumeNumber, nullptr);
      TSeries* owner = beside.first;
      const TVol* found = beside.second;
      if (found == nullptr) continue;
      auto entry = std::find_if(owners.begin(), owners.end(),
                                [owner](const auto& o) { return o.first == owner; });
      if (entry == owners.end()) entry = owners.insert(owners.end(), {owner, {}});
      entry->second[static_cast<size_t>(found - owner->Volumes.data())].push_back(face);
    }
    for (auto& [owner, faces] : owners) {
      added += AddStripes(model, *owner, faces, h, right, side.MeshPoint);
    }
  }
  ResolveAttachments(model);
  for (const auto& series : model.Series) UpdateSeries(*series);
  return added;
}

}  // namespace telk
