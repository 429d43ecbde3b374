/*
 * Entry point of the separately loaded HDF5 module. It has C linkage so the loader can find it by
 * name, and it hands the work to ExtractToHdf5, returning the result through an out parameter.
 */
#include "cli/hdf5module.h"

#include "cli/requestoptions.h"
#include "hdf5/hdf5extract.h"
#include "results/resultfiles.h"
#include "shell/error.h"

extern "C" void telk_extract_hdf5(telk::TResultFile& file, const telk::TRequest& request,
                                  const std::vector<std::string>& units,
                                  const std::string& unitSystem, const std::string& path,
                                  telk::TExtractionResult& result) {
  // A file without a variable list leaves nothing behind.
  result = telk::ExtractToHdf5(file, request, units, unitSystem, path,
                               [&](const telk::TExtractionResult& read) {
                                 if (read.variableLists == 0) {
                                   throw telk::Error(telk::NoVariableListMessage(file));
                                 }
                               });
}
