#pragma once

#include <string>

#include "request/request.h"
#include "schematic/model.h"

namespace telk {

// Appends one request item per drawn volume, series after series, and sets the time window
// to 0, 0 and 999999: the variable of the series' parameter for a hydrodynamic volume
// (code CCCVV0000) or for a heat structure's mesh point (code from the structure, the
// volume and the mesh point), with the series' request coefficients.
// The code of a drawn volume's variable: CCCVV0000 for a hydrodynamic volume, from the
// structure, the volume and the mesh point for a heat structure's.
std::string VolumeCode(const TSeries& series, const TVol& volume);

void AppendModelRequest(const TSchematicModel& model, TRequest& request);

}  // namespace telk
