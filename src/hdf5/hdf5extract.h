#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reading/records.h"
#include "reading/resultfile.h"
#include "request/request.h"

namespace telk {

// Reads the request's items (their coefficients, units and time window) from the result
// file into an HDF5 file at `path` (see THdf5Writer): each variable with its description and
// `units[k]` (its unit in the system asked for; where `units` is empty, the SI unit of an
// item without coefficients), `unitSystem` said in the file. The reading goes on while a
// thread of its own writes the chunks. `accept` sees what the reading met before the file
// is put in place and throws to leave nothing there. Nothing is left at `path` on an error.
TExtractionResult ExtractToHdf5(TResultFile& file, const TRequest& request,
                                const std::vector<std::string>& units,
                                const std::string& unitSystem, const std::filesystem::path& path,
                                const std::function<void(const TExtractionResult&)>& accept = {},
                                const TProgress& onProgress = {});

}  // namespace telk
