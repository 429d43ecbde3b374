// The Python module and HDF5 output on a large restart-plot file, as whole processes.
//
//   build/bench/python_hdf5_bench [FILE [VARIABLES [RECORDS]]]
//
// On the file of plotfile_bench (default: 5,000 variables, 100,000 records, about 2 GB) and
// on the same data as long runs write it (restarts, a variable list that changes part-way),
// each the best of three:
//   cat FILE > /dev/null
//   python3 -c "telk.open(FILE).read(request=R)" of 10 and of 1,000 variables, the
//     interpreter's start included, with its peak memory against the numbers' own size
//   telk-cli extract of 1,000 variables into HDF5, against the durable write of as many
//     bytes (dd oflag=direct conv=fsync, the same run) and against cat
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"
#include "request/requestfile.h"
#include "shell/textfile.h"

using telk::bench::Best;
using telk::bench::RunProcess;
using telk::bench::WriteSeconds;

int main(int argc, char** argv) {
  const telk::bench::TBigFile big = telk::bench::BigFileFromArguments(argc, argv);
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string pythonPath =
      (std::filesystem::path(cli).parent_path().parent_path() / "python").string();
  const std::string dir = std::filesystem::temp_directory_path().string();
  for (const std::string& path : {big.path, big.longRunPath}) {
    std::printf("%s\n", path == big.path ? "plain file" : "as long runs write it");
    const double cat = telk::bench::CatSeconds(path);
    std::printf("  cat                                %7.3f s\n", cat);
    for (const int count : {10, 1000}) {
      const std::string requestPath = dir + "/telk-bench-python-request.i";
      telk::TRequest request = telk::bench::SpreadRequest(big.variables, count);
      request.StartTime = -1;
      telk::WriteTextFile(requestPath, telk::RequestFileLines(request, '.'));
      double memory = 0;
      const double read = Best([&] {
        const auto [time, peak] =
            RunProcess({"env", "PYTHONPATH=" + pythonPath, "/usr/bin/python3", "-c",
                        "import sys, telk\n"
                        "columns = telk.open(sys.argv[1]).read(request=sys.argv[2])\n"
                        "assert len(columns) == int(sys.argv[3]) + 1\n",
                        path, requestPath, std::to_string(count)},
                       "");
        memory = peak;
        return time;
      });
      const double numbers = 4.0 * (count + 1) * big.records / 1e6;
      std::printf(
          "  python read %4d variables        %7.3f s  %5.2f x cat  peak %.0f MB "
          "(numbers %.0f MB)\n",
          count, read, read / cat, memory, numbers);
      if (count == 1000) {
        const std::string h5 = dir + "/telk-bench.h5";
        double written = 0;
        const double extract = Best([&] {
          std::filesystem::remove(h5);
          ::sync();
          const auto [time, peak] =
              RunProcess({cli, "extract", path, "--request", requestPath, "-o", h5}, "");
          written = peak;
          return time;
        });
        const auto bytes = std::filesystem::file_size(h5);
        std::filesystem::remove(h5);
        const double durable = WriteSeconds(dir + "/telk-bench-dd", bytes, path);
        std::printf(
            "  extract 1000 variables to HDF5     %7.3f s  %5.2f x cat  %5.2f x durable "
            "write of its %.0f MB (dd %.3f s)  peak %.0f MB\n",
            extract, extract / cat, extract / durable, bytes / 1e6, durable, written);
      }
      std::filesystem::remove(requestPath);
    }
  }
  if (big.temporary) {
    std::filesystem::remove(big.path);
    std::filesystem::remove(big.longRunPath);
  }
  return 0;
}
