// libFuzzer target: any bytes as an XTV file, catalogued and read with a request, in two
// scans as a followed file is read; and the figures of every channel, its edits read where
// they lie.
#include "memoryfile.h"

#include <cstdint>
#include <string>

#include "merit/filefigures.h"
#include "shell/error.h"
#include "xtv/xtvfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TMemoryFile memory("xtv", data, size);
  if (!memory.Ok()) return 0;
  const std::string path = memory.Path();
  try {
    telk::TXtvFile file(path);
    file.Describe("pn-10A01");
    file.Catalogue({});
    telk::TRequest request;
    request.StartTime = -1e30f;
    request.EndTime = 1e30f;
    request.RequestItems = {telk::MakeQueryItem("time", "0", 1, 0),
                            telk::MakeQueryItem("pn-10A01", "0", 2, 3)};
    const auto reading = file.Read(request);
    reading->Scan([](float, const std::vector<float>&) { return true; });
    file.Refresh();
    reading->Scan([](float, const std::vector<float>&) { return true; });

    telk::TXtvFile again(path);
    telk::TRequest every;
    every.StartTime = -1e30f;
    every.EndTime = 1e30f;
    if (const auto catalogue = again.Catalogue({})) {
      for (const telk::TRstpltData& entry : *catalogue) {
        every.RequestItems.push_back(telk::MakeQueryItem(entry.Name, "0", 1, 0));
      }
    }
    telk::ReadFileFigures(again, every, {0.5}, 0);
  } catch (const telk::Error&) {
    // A damaged file is named with its offset and block: what a user sees.
  }
  return 0;
}
