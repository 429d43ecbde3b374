/*
 * Keeps the schematic's series and the links between them. PointOf turns a volume index and place
 * into model coordinates by adding up the drawn DX and DY along a series, and the attach calls
 * copy a target's point into a series' start through AttachmentPoint. Deleting a series first
 * clears every attachment and connector that points at it.
 */
#include "schematic/model.h"

#include <algorithm>

namespace telk {

void PointOf(const TSeriesPoint& point, double& x, double& y) {
  x = point.Series->StartX;
  y = point.Series->StartY;
  const auto& volumes = point.Series->Volumes;
  const auto count = static_cast<int32_t>(volumes.size());
  // An index past either end is pulled back to the first or last volume: Volume 5 of a
  // three-volume series at End gives the end of volume 2, the series' end. An empty series gives
  // its start, because count is 0 and the early return below fires.
  const int32_t volume = std::clamp(point.Volume, 0, std::max(0, count - 1));
  for (int32_t v = 0; v < volume && v < count; ++v) {
    x += volumes[static_cast<size_t>(v)].DX;
    y += volumes[static_cast<size_t>(v)].DY;
  }
  if (volume >= count || point.At == TSeriesPoint::TAt::Start) return;
  // Middle adds half the volume's run: a volume with DX 4 and DY 2 adds 2 and 1.
  const double part = point.At == TSeriesPoint::TAt::End ? 1.0 : 0.5;
  x += volumes[static_cast<size_t>(volume)].DX * part;
  y += volumes[static_cast<size_t>(volume)].DY * part;
}

TSeries& TSchematicModel::AddSeries(std::unique_ptr<TSeries> series) {
  Series.push_back(std::move(series));
  // The series lives behind its unique_ptr, so the returned reference stays valid when later
  // AddSeries calls grow the vector.
  return *Series.back();
}

TSeries* TSchematicModel::Find(const std::string& name) const {
  for (const auto& series : Series) {
    if (series->Name == name) return series.get();
  }
  return nullptr;
}

int TSchematicModel::IndexOf(const TSeries* series) const {
  for (int i = 0; i < Count(); ++i) {
    if (Series[static_cast<size_t>(i)].get() == series) return i;
  }
  return -1;
}

bool DeleteSeries(TSchematicModel& model, int index, const std::string& listedName) {
  if (index < 0 || index >= model.Count()) return false;
  TSeries* doomed = model.Series[static_cast<size_t>(index)].get();
  // The name check stops a caller whose list is out of step with the model from deleting another
  // series at that index.
  if (doomed->Name != listedName) return false;
  for (const auto& series : model.Series) {
    // Cleared before the erase below frees the series, so no AttachedTo is left pointing at it.
    if (series->AttachedTo == doomed) series->AttachedTo = nullptr;
  }
  std::erase_if(model.Connectors, [doomed](const TConnector& c) {
    return c.From.Series == doomed || c.To.Series == doomed;
  });
  model.Series.erase(model.Series.begin() + index);
  return true;
}

void DeleteAllSeries(TSchematicModel& model) {
  while (model.Count() > 0) DeleteSeries(model, 0, model.Series.front()->Name);
}

bool AttachSeries(TSchematicModel& model, TSeries& series, const std::string& targetName,
                  TAttachMode mode, int shift) {
  // Cleared first, so a name that matches no series leaves this one detached.
  series.AttachedTo = nullptr;
  TSeries* target = model.Find(targetName);
  if (target != nullptr) {
    series.AttachedTo = target;
    series.AttachMode = mode;
    series.Shift = shift;
    AttachmentPoint(*target, mode, series.StartX, series.StartY);
  }
  UpdateSeries(series);
  return target != nullptr;
}

void ResolveAttachments(TSchematicModel& model) {
  for (const auto& series : model.Series) {
    // One pass in model order: a series reads its target's start as it stands at that moment, so a
    // target that is itself moved later in the pass leaves this series at the target's earlier
    // place.
    if (series->AttachedTo != nullptr) {
      AttachmentPoint(*series->AttachedTo, series->AttachMode, series->StartX, series->StartY);
    }
  }
}

}  // namespace telk
