#include "reading/timeaxis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "oneanswerfiles.h"
#include "results/resultfiles.h"
#include "tempdir.h"

namespace telk {
namespace {

TRequest Window(float start, float end, float shift = 0) {
  TRequest request;
  request.StartTime = start;
  request.EndTime = end;
  request.ShiftTime = shift;
  // Items are not read for a time axis: one the file lacks changes nothing.
  request.RequestItems = {MakeQueryItem("p", "10", 1, 0), MakeQueryItem("none", "99", 1, 0)};
  return request;
}

std::vector<std::string> Names(const TCatalogue& catalogue) {
  std::vector<std::string> names;
  for (const TRstpltData& entry : catalogue) {
    for (const int32_t code : entry.Codes) names.push_back(entry.Name + " " + std::to_string(code));
  }
  return names;
}

TEST(TimeAxis, TheWindowsTimesAndTheLastListInOneReading) {
  test::TempDir dir;
  test::WriteOneAnswerFiles(dir.path());
  struct TCase {
    const char* file;
    TRequest window;
    std::vector<float> times;
    int64_t records;                    // in the file, in the window or not
    std::vector<std::string> lastList;  // the time's aside
  };
  const std::vector<TCase> cases = {
      // The list changes twice: the last one (tempf, p) names the file's variables.
      {"restarts.rst", Window(-INFINITY, INFINITY), {0, 1, 2, 3, 4}, 5, {"tempf 10", "p 10"}},
      // Records strictly after the start, up to the end; shifted times.
      {"restarts.rst", Window(0.5f, 3.5f), {1, 2, 3}, 5, {"tempf 10", "p 10"}},
      {"restarts.rst", Window(10.5f, 12.5f, 10), {11, 12}, 5, {"tempf 10", "p 10"}},
      {"strip.txt", Window(-INFINITY, INFINITY), {0, 1, 2}, 3, {"p 10", "tempf 10"}},
      {"run.xtv", Window(0.25f, INFINITY), {0.5f, 1}, 3, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const auto file = OpenResultFile(dir / c.file);
    const TTimeAxis axis = ReadTimeAxis(*file, c.window);
    EXPECT_EQ(axis.times, c.times);
    EXPECT_EQ(axis.result.records, c.records);
    ASSERT_TRUE(axis.catalogue.has_value());
    std::vector<std::string> names = Names(*axis.catalogue);
    names.erase(names.begin());  // the time
    if (c.lastList.empty()) {
      EXPECT_NE(std::find(names.begin(), names.end(), "pn-10A01 0"), names.end());
    } else {
      EXPECT_EQ(names, c.lastList);
    }
  }
}

}  // namespace
}  // namespace telk
