// xarray's engine telk on a large restart-plot file, as whole python3 processes side by side
// with the machine's floors.
//
//   build/bench/python_xarray_bench [FILE [VARIABLES [RECORDS]]]
//
// On the file of plotfile_bench (default: 5,000 variables, 100,000 records, about 2 GB) and
// on the same data as long runs write it, each the best of three whole processes:
//   floors: cat FILE; python3 -c "import numpy"; that and filling the numbers' bytes of fresh
//     memory; python3 -c "import xarray";
//   telk.open(FILE).catalogue; xarray.open_dataset(FILE, engine="telk") (nothing more);
//   .values of one variable (the catalogue's middle one) against telk.open(FILE).read([v]);
//   ds.load() of 1,000 variables against read() of the same 1,000 and against h5py reading
//     them from the HDF5 file telk-cli extract writes; peak memory against the numbers' bytes.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "benchfiles.h"

using telk::bench::Best;
using telk::bench::RunProcess;

namespace {

struct TTimed {
  double seconds = 0, peak = 0;
};

TTimed Python(const std::string& pythonPath, const std::string& script,
              const std::vector<std::string>& args) {
  TTimed timed;
  timed.seconds = Best([&] {
    std::vector<std::string> command = {"env", "PYTHONPATH=" + pythonPath, "/usr/bin/python3", "-c",
                                        script};
    command.insert(command.end(), args.begin(), args.end());
    const auto [time, peak] = RunProcess(command, "");
    timed.peak = peak;
    return time;
  });
  return timed;
}

}  // namespace

int main(int argc, char** argv) {
  const telk::bench::TBigFile big = telk::bench::BigFileFromArguments(argc, argv);
  const std::string cli = telk::bench::CliBeside(argv[0]);
  const std::string pythonPath =
      (std::filesystem::path(cli).parent_path().parent_path() / "python").string();
  const std::string dir = std::filesystem::temp_directory_path().string();
  // The 1,000 variables spread over the record, as "name code".
  std::string names;
  const telk::TRequest request = telk::bench::SpreadRequest(big.variables, 1000);
  for (const telk::TQuerydata& item : request.RequestItems) {
    names += item.Name + " " + item.CodeText + ",";
  }
  names.pop_back();
  const double numbers = 4.0 * 1001 * big.records / 1e6;
  for (const std::string& path : {big.path, big.longRunPath}) {
    std::printf("%s\n", path == big.path ? "plain file" : "as long runs write it");
    const double cat = telk::bench::CatSeconds(path);
    const TTimed numpy = Python(pythonPath, "import numpy", {});
    const TTimed xarrayImport = Python(pythonPath, "import xarray", {});
    const TTimed fresh = Python(pythonPath,
                                "import sys, numpy\n"
                                "numpy.ones(int(sys.argv[1]), numpy.float32)\n",
                                {std::to_string(1001LL * big.records)});
    const TTimed catalogue =
        Python(pythonPath, "import sys, telk\ntelk.open(sys.argv[1]).catalogue\n", {path});
    const TTimed open = Python(pythonPath,
                               "import sys, xarray\n"
                               "xarray.open_dataset(sys.argv[1], engine='telk')\n",
                               {path});
    // The catalogue's middle variable, in both files (the long run's last list is another).
    const TTimed valuesOne = Python(pythonPath,
                                    "import sys, xarray\n"
                                    "ds = xarray.open_dataset(sys.argv[1], engine='telk')\n"
                                    "names = list(ds.data_vars)\n"
                                    "ds[names[len(names) // 2]].values\n",
                                    {path});
    const TTimed readOne = Python(pythonPath,
                                  "import sys, telk\n"
                                  "run = telk.open(sys.argv[1])\n"
                                  "names = run.catalogue\n"
                                  "run.read([names[len(names) // 2]])\n",
                                  {path});
    const TTimed loadAll = Python(pythonPath,
                                  "import sys, xarray\n"
                                  "ds = xarray.open_dataset(sys.argv[1], engine='telk',\n"
                                  "                         variables=sys.argv[2].split(','))\n"
                                  "ds.load()\n",
                                  {path, names});
    const TTimed readAll = Python(
        pythonPath, "import sys, telk\ntelk.open(sys.argv[1]).read(sys.argv[2].split(','))\n",
        {path, names});
    const std::string h5 = dir + "/telk-bench-xarray.h5";
    std::vector<std::string> extract = {cli, "extract", path, "-o", h5};
    for (const telk::TQuerydata& item : request.RequestItems) {
      extract.insert(extract.end(), {"--var", item.Name + ":" + item.CodeText});
    }
    RunProcess(extract, "");
    const TTimed h5py = Python(pythonPath,
                               "import sys, h5py\n"
                               "with h5py.File(sys.argv[1]) as f:\n"
                               "    columns = {f'{n} {c}': f[n][c][:] for n in f if n != 'time'\n"
                               "               for c in f[n]}\n",
                               {h5});
    std::filesystem::remove(h5);
    std::printf(
        "  floors: cat %.3f s, python3 -c \"import numpy\" %.3f s, and %.0f MB of fresh "
        "memory filled %.3f s; python3 -c \"import xarray\" %.3f s\n",
        cat, numpy.seconds, numbers, fresh.seconds, xarrayImport.seconds);
    std::printf("  catalogue                 %7.3f s\n", catalogue.seconds);
    std::printf("  xarray open               %7.3f s  %5.2f x catalogue\n", open.seconds,
                open.seconds / catalogue.seconds);
    std::printf("  .values of one            %7.3f s  %5.2f x read of it (%.3f s)\n",
                valuesOne.seconds, valuesOne.seconds / readOne.seconds, readOne.seconds);
    std::printf(
        "  load() of 1,000           %7.3f s  %5.2f x read (%.3f s)  %5.2f x h5py (%.3f s)"
        "  peak %.0f MB (numbers %.0f MB, read's peak %.0f MB)\n",
        loadAll.seconds, loadAll.seconds / readAll.seconds, readAll.seconds,
        loadAll.seconds / h5py.seconds, h5py.seconds, loadAll.peak, numbers, readAll.peak);
  }
  if (big.temporary) {
    std::filesystem::remove(big.path);
    std::filesystem::remove(big.longRunPath);
  }
  return 0;
}
