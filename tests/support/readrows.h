#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "reading/resultfile.h"
#include "results/resultfiles.h"
#include "shell/error.h"

namespace telk::test {

// What a reading of the request gave from a result file of any kind: each row's time and
// values, and what the reading saw.
struct TReadRows {
  std::vector<std::pair<float, std::vector<float>>> rows;
  TExtractionResult result;
};

inline TReadRows ReadRows(const std::filesystem::path& path, const TRequest& request) {
  TReadRows read;
  const std::unique_ptr<TResultFile> file = OpenResultFile(path);
  const std::unique_ptr<TResultReading> reading = file->Read(request);
  reading->Scan([&](float time, const std::vector<float>& values) {
    read.rows.emplace_back(time, values);
    return true;
  });
  read.result = reading->Result();
  return read;
}

// The message of the Error a reading of the request throws; empty when it throws none.
inline std::string ReadFailure(const std::filesystem::path& path, const TRequest& request) {
  try {
    ReadRows(path, request);
  } catch (const Error& error) {
    return error.what();
  }
  return {};
}

}  // namespace telk::test
