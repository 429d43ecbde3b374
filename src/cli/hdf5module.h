#pragma once

#include <string>
#include <vector>

#include "reading/records.h"
#include "reading/resultfile.h"
#include "request/request.h"

namespace telk::cli {

// Whether an output file is HDF5, by its name's ending (.h5, .hdf5), as pictures are told.
bool IsHdf5Path(const std::string& path);

// telk-cli extract into an HDF5 file, in the module libtelk-hdf5.so (the HDF5 library and
// what it needs are some forty libraries: loaded only when a command writes HDF5).
TExtractionResult ExtractIntoHdf5(TResultFile& file, const TRequest& request,
                                  const std::vector<std::string>& units,
                                  const std::string& unitSystem, const std::string& path);

}  // namespace telk::cli

// The module's entry point, found by its name when the module is loaded.
extern "C" void telk_extract_hdf5(telk::TResultFile& file, const telk::TRequest& request,
                                  const std::vector<std::string>& units,
                                  const std::string& unitSystem, const std::string& path,
                                  telk::TExtractionResult& result);
