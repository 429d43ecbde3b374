// libFuzzer target: any bytes as a restart-plot file, scanned, catalogued and extracted.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "plotfile/plotresult.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const int fd = memfd_create("rstplt", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) != static_cast<ssize_t>(size)) {
    close(fd);
    return 0;
  }
  const std::string path = "/proc/self/fd/" + std::to_string(fd);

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
  close(fd);
  return 0;
}
