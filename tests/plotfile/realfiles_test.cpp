// The reader on restart-plot files of a real RELAP5 run (skipped when they are absent).
#include <gtest/gtest.h>

#include "reading/catalogue.h"
#include "reading/extraction.h"
#include "readrows.h"
#include "scan.h"
#include "tempdir.h"

namespace telk {
namespace {

// The real files sit in the rstplt folder of the shared test directory. Each test skips when its
// file is absent.
std::filesystem::path RealFile(const char* name) { return test::SharedDir() / "rstplt" / name; }

TEST(RealPlotFiles, ChannelRunHasOneListTwoRecordsAndRestarts) {
  const auto path = RealFile("lm_pwr_rstplt.bin");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared file " << path;
  // The scan gives one list of 2314 entries and then record events, with no problems reported.
  const auto log = test::ScanFile(path);
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_TRUE(log.events[0].starts_with("list 2314 time:0 ")) << log.events[0].substr(0, 60);
  EXPECT_TRUE(log.events[1].starts_with("rec "));
  EXPECT_TRUE(log.problems.empty());

  // Summing every catalogue entry's codes counts the variables. The total must equal the 2314
  // entries of the single list, so merging names by name loses none.
  const auto catalogue = OpenResultFile(path)->Catalogue();
  ASSERT_TRUE(catalogue.has_value());
  EXPECT_EQ(catalogue->front(), (TRstpltData{"time", {0}}));
  size_t variables = 0;
  for (const auto& entry : *catalogue) variables += entry.Codes.size();
  EXPECT_EQ(variables, 2314u);

  // The time variable reads the records' times; they grow.
  TRequest request;
  // A start time of -1 keeps the start time from leaving out either record.
  request.StartTime = -1;
  request.RequestItems = {MakeQueryItem("time", "0", 1, 0)};
  std::vector<float> times;
  for (const auto& [time, values] : test::ReadRows(path, request).rows) {
    EXPECT_EQ(values[0], time);
    times.push_back(time);
  }
  ASSERT_EQ(times.size(), 2u);
  EXPECT_LT(times[0], times[1]);
}

TEST(RealPlotFiles, HeaderOnlyFileHoldsNothing) {
  const auto path = RealFile("lm_header_only_rstplt.bin");
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared file " << path;
  // A file with only a header gives neither events nor problems.
  const auto log = test::ScanFile(path);
  EXPECT_TRUE(log.events.empty());
  EXPECT_TRUE(log.problems.empty());
}

}  // namespace
}  // namespace telk
