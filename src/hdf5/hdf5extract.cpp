#include "hdf5/hdf5extract.h"

#include <algorithm>

#include "hdf5/hdf5file.h"
#include "shell/batchqueue.h"
#include "units/variabletable.h"

namespace telk {
namespace {

// Rows side by side, each a time and the stored values; `used` floats of `values` hold them.
struct TRowBatch {
  std::vector<float> values;
  size_t used = 0;
};

std::vector<THdf5Variable> VariablesOf(const TRequest& request,
                                       const std::vector<std::string>& units) {
  std::vector<THdf5Variable> variables;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    const TQuerydata& item = request.RequestItems[k];
    std::string unit;
    if (k < units.size()) {
      unit = units[k];
    } else if (const TVariableInfo* info = FindVariableInfo(item.Name); info && !IsScaled(item)) {
      unit = SiUnit(info->quantity);
    }
    variables.push_back({item, std::string(DescribeVariable(item.Name)), unit});
  }
  return variables;
}

}  // namespace

TExtractionResult ExtractToHdf5(TResultFile& file, const TRequest& request,
                                const std::vector<std::string>& units,
                                const std::string& unitSystem, const std::filesystem::path& path,
                                const std::function<void(const TExtractionResult&)>& accept,
                                const TReadProgress& onProgress) {
  THdf5Writer writer(
      path,
      {file.Path().string(), request.StartTime, request.EndTime, request.ShiftTime, unitSystem},
      VariablesOf(request, units));
  // The values are read as stored; the writer scales them in double precision.
  TRequest stored = request;
  for (TQuerydata& item : stored.RequestItems) item = AsStored(item);
  const size_t width = stored.RequestItems.size() + 1;
  const size_t batchValues = THdf5Writer::ChunkRows(width - 1) * width;
  TBatchQueue<TRowBatch> queue(2, [&](TRowBatch& batch) {
    writer.AppendRows(batch.values.data(), batch.used / width, width);
    batch.used = 0;
  });
  TRowBatch current;
  const auto hand = [&] {
    if (current.used == 0) return !queue.Failed();
    const bool handed = queue.Hand(std::move(current));
    current = queue.Spare();
    return handed;
  };
  // The room for the next row's values in the batch; null once writing has failed.
  const auto nextRow = [&](float time) -> float* {
    if (current.used == current.values.size()) {
      if (!hand()) return nullptr;
      if (current.values.empty()) current.values.resize(batchValues);
    }
    float* row = current.values.data() + current.used;
    current.used += width;
    row[0] = time;
    return row + 1;
  };
  const std::unique_ptr<TResultReading> reading = file.Read(stored);
  if (onProgress) {
    reading->Scan(
        [&](float time, const std::vector<float>& values) {
          float* row = nextRow(time);
          if (row != nullptr) std::copy(values.begin(), values.end(), row);
          return row != nullptr;
        },
        onProgress);
  } else {
    reading->ScanInto(nextRow);
  }
  hand();
  queue.Finish();
  if (accept) accept(reading->Result());
  writer.Commit();
  return reading->Result();
}

}  // namespace telk
