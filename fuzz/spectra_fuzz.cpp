// libFuzzer target: any bytes as a SPECTRA plot file, catalogued, described and read with a
// request, in two scans as a followed file is read.
#include "memoryfile.h"

#include <cstdint>
#include <string>

#include "shell/error.h"
#include "spectra/pltfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TMemoryFile memory("plt", data, size);
  if (!memory.Ok()) return 0;
  const std::string path = memory.Path();
  try {
    telk::TSpectraFile file(path);
    file.Describe("CV-100-Tatb-0000");
    file.Catalogue({});
    telk::TRequest request;
    request.StartTime = -1e30f;
    request.EndTime = 1e30f;
    request.RequestItems = {telk::MakeQueryItem("time", "", 1, 0),
                            telk::MakeQueryItem("CV-100-Tatb-0000", "", 2, 3)};
    const auto reading = file.Read(request);
    reading->Scan([](float, const std::vector<float>&) { return true; });
    file.Refresh();
    reading->Scan([](float, const std::vector<float>&) { return true; });
  } catch (const telk::Error&) {
    // A damaged file is named with its line: what a user sees.
  }
  return 0;
}
