// libFuzzer target: any bytes as a restart-plot file, scanned, catalogued and extracted, and
// the figures of its first list's variables read where its records lie.
#include "memoryfile.h"

#include <cstdint>
#include <string>

#include "merit/rawrowfigures.h"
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

    telk::TPlotResultFile again(path);
    telk::TRequest every;
    every.StartTime = -1e30f;
    every.EndTime = 1e30f;
    if (const auto catalogue = again.FirstCatalogue()) {
      for (const telk::TRstpltData& entry : *catalogue) {
        for (const int32_t code : entry.Codes) {
          every.RequestItems.push_back(telk::MakeQueryItem(entry.Name, std::to_string(code), 1, 0));
        }
      }
    }
    // Pieces of a few hundred bytes: records that do not lie whole in one are copied; the
    // variables of later lists join the pass as their lists come.
    const auto reading = again.Read(every);
    reading->AddListedItems(telk::TNaming::NameAndCode);
    if (reading->RawRows()) {
      telk::ReadRawRowFigures(*reading, every.RequestItems.size(), {0.5}, {}, {2, 300});
    }
  } catch (const telk::Error&) {
  }
  return 0;
}
