#include "schematic/model.h"

namespace telk {

TSeries& TSchematicModel::AddSeries(std::unique_ptr<TSeries> series) {
  Series.push_back(std::move(series));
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
  if (doomed->Name != listedName) return false;
  for (const auto& series : model.Series) {
    if (series->AttachedTo == doomed) series->AttachedTo = nullptr;
  }
  model.Series.erase(model.Series.begin() + index);
  return true;
}

void DeleteAllSeries(TSchematicModel& model) {
  while (model.Count() > 0) DeleteSeries(model, 0, model.Series.front()->Name);
}

bool AttachSeries(TSchematicModel& model, TSeries& series, const std::string& targetName,
                  TAttachMode mode, int shift) {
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
    if (series->AttachedTo != nullptr) {
      AttachmentPoint(*series->AttachedTo, series->AttachMode, series->StartX, series->StartY);
    }
  }
}

}  // namespace telk
