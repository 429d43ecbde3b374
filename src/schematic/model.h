#pragma once

#include <memory>
#include <string>
#include <vector>

#include "schematic/series.h"

namespace telk {

// A point on a series: where one of its volumes starts, ends, or its middle.
struct TSeriesPoint {
  enum class TAt : int32_t { Start = 0, End = 1, Middle = 2 };
  const TSeries* Series = nullptr;
  int32_t Volume = 0;  // index into the series' volumes
  TAt At = TAt::Start;
};

// The point in model units, from the series' start and volumes as they are now.
void PointOf(const TSeriesPoint& point, double& x, double& y);

// A junction whose two ends the layout could not make touch, drawn as a thin line between
// them; it follows the series when they move.
struct TConnector {
  int32_t Junction = 0;
  TSeriesPoint From, To;
};

// The schematic: series in drawing order. It owns them; attachments point between them.
struct TSchematicModel {
  std::vector<std::unique_ptr<TSeries>> Series;
  std::vector<TConnector> Connectors;

  TSeries& AddSeries(std::unique_ptr<TSeries> series);
  int Count() const { return static_cast<int>(Series.size()); }
  TSeries* Find(const std::string& name) const;  // the first of that name
  int IndexOf(const TSeries* series) const;      // -1 when not in the model
};

// Deletes the series at index when its name is `listedName`; series attached to it stay
// where they are, unattached, and its connectors go with it. False when nothing was deleted.
bool DeleteSeries(TSchematicModel& model, int index, const std::string& listedName);
void DeleteAllSeries(TSchematicModel& model);

// Attaches the series to the first series named targetName (which may be itself): its start
// point follows the target's end (the modes "from the end") or start. Without such a series it is
// only updated. Returns whether it was attached.
bool AttachSeries(TSchematicModel& model, TSeries& series, const std::string& targetName,
                  TAttachMode mode, int shift);

// Moves every attached series' start to its target's point, in model order.
void ResolveAttachments(TSchematicModel& model);

}  // namespace telk
