#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plotfile/plotfile.h"

namespace telk::test {

// What a scan reported, in order: "list N name:code ..." and "rec P L time v1 v2 ...".
struct ScanLog {
  std::vector<std::string> events;
  std::vector<std::string> problems;
};

// Scans the file and logs each list (all entries) and each record (the time and the values
// of the given entries).
inline ScanLog ScanFile(const std::filesystem::path& path, std::vector<int32_t> entries = {}) {
  ScanLog log;
  TPlotFile file;
  if (!file.Open(path)) {
    log.events.push_back("cannot open");
    return log;
  }
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    std::string event = "list " + std::to_string(list.Count());
    for (int32_t j = 0; j < list.Count(); ++j) {
      event += " " + list.Name(j) + ":" + std::to_string(list.Code(j));
    }
    log.events.push_back(event);
    return true;
  };
  handlers.OnPlotRecord = [&](const TPlotRecord& record) {
    auto text = [](float v) {
      std::string s = std::to_string(v);
      s.erase(s.find_last_not_of('0') + 1);
      if (s.back() == '.') s.pop_back();
      return s;
    };
    std::string event = "rec " + std::to_string(record.Position()) + " " +
                        std::to_string(record.Length()) + " " + text(record.Time());
    for (int32_t entry : entries) event += " " + text(record.Value(entry));
    log.events.push_back(event);
    return true;
  };
  file.Scan(handlers);
  log.problems = file.Problems();
  return log;
}

}  // namespace telk::test
