// libFuzzer target: any bytes as a restart-plot file, scanned, catalogued and extracted.
#include "memoryfile.h"

#include <cstdint>
#include <string>

#include "plotfile/plotresult.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TMemoryFile memory("rstplt", data, size);
  if (!memory.Ok()) return 0;
  const std::string path = memory.Path();

  telk::TPlotFile file;
  if (file.Open(path)) {
    file.SetChunkSize(256);  // small windows reach every refill path
    telk::ReadCatalogue(file);
  }
  try {
    telk::TPlotResultFile results(path);
    telk::TRequest request;
    request.StartTime = -1e30f;
    request.EndTime = 1e30f;
    request.RequestItems = {telk::MakeQueryItem("time", "0", 1, 0),
                            telk::MakeQueryItem("p", "1", 2, 3)};
    results.Read(request)->Scan([](float, const std::vector<float>&) { return true; });
  } catch (const telk::Error&) {
  }
  return 0;
}
