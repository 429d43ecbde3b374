#include "cli/hdf5module.h"

#include "hdf5/hdf5extract.h"

extern "C" void telk_extract_hdf5(telk::TResultFile& file, const telk::TRequest& request,
                                  const std::vector<std::string>& units,
                                  const std::string& unitSystem, const std::string& path,
                                  telk::TExtractionResult& result) {
  result = telk::ExtractToHdf5(file, request, units, unitSystem, path);
}
