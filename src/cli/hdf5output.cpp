/*
 * Recognises HDF5 output paths by their ending and sends HDF5 extraction to a shared module found
 * at run time.
 */
#include "cli/hdf5module.h"
#include "cli/modules.h"
#include "shell/lettercase.h"

namespace telk::cli {

bool IsHdf5Path(const std::string& path) {
  const std::string lower = AsciiLower(path);
  const auto endsWith = [&](std::string_view ending) {
    // The strict size check keeps a bare ".h5" from counting; since the path is lowered first,
    // "RUN.H5" counts.
    return lower.size() > ending.size() && lower.ends_with(ending);
  };
  return endsWith(".h5") || endsWith(".hdf5");
}

TExtractionResult ExtractIntoHdf5(TResultFile& file, const TRequest& request,
                                  const std::vector<std::string>& units,
                                  const std::string& unitSystem, const std::string& path) {
  using TEntry = void (*)(TResultFile&, const TRequest&, const std::vector<std::string>&,
                          const std::string&, const std::string&, TExtractionResult&);
  // Static, so the lookup happens on the first call only; if it throws, initialisation is retried
  // on the next call.
  static const auto entry = reinterpret_cast<TEntry>(
      ModuleEntry("libtelk-hdf5.so", "TELK_HDF5_MODULE", "telk_extract_hdf5", "модуль HDF5"));
  TExtractionResult result;
  entry(file, request, units, unitSystem, path, result);
  return result;
}

}  // namespace telk::cli
