/*
 * Tests the ensemble tables built from run summaries: percentile bands over time, order-statistic
 * bounds, and sensitivity coefficients against a design of inputs. Runs pass through
 * RunsReadWhole, which refuses summaries of another grid or variable list and leaves out runs that
 * have a problem. Each table then writes its rows, header first, to a row sink that Rows collects.
 * The parsers of percentiles, merits, tolerance specs and designs must reject bad text with an
 * Error.
 */
#include "ensemble/ensembletables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/error.h"
#include "shell/stringtable.h"

namespace telk {
namespace {

// A run with one variable "p 1" sampled on a grid of step 1 from index `first`.
TRunSummary OneRun(std::string name, int64_t first, std::vector<float> samples,
                   std::optional<double> maximum = std::nullopt) {
  TRunSummary run;
  run.run = std::move(name);
  run.grid.step = 1;
  run.variables = {"p 1"};
  run.firstIndex = first;
  run.points = samples.size();
  run.samples = std::move(samples);
  THistoryFigures figures;
  figures.records = static_cast<int64_t>(run.points);
  // The maximum defaults to the last sample (0 when there is none) and the minimum is its
  // negative, so min merits mirror max merits.
  figures.maximum = maximum.value_or(run.samples.empty() ? 0 : run.samples.back());
  figures.minimum = -figures.maximum;
  run.figures = {figures};
  return run;
}

TTableRows Rows(const std::function<void(const TRowSink&)>& make) {
  TTableRows rows;
  // Each row the table writes is appended in the order it comes.
  make([&](const std::vector<std::string>& fields) { rows.push_back(fields); });
  return rows;
}

std::vector<const TRunSummary*> Pointers(const std::vector<TRunSummary>& runs) {
  return RunsReadWhole(runs);
}

TEST(BandTableTest, RunsOfDifferentLengthsCountWhereTheyHaveValues) {
  // At 0 s: 1, 3, 5; at 1 s: 2, 4 (and a gap in the third run); at 2 s: 3 alone.
  const std::vector<TRunSummary> runs = {OneRun("a", 0, {1, 2, 3}), OneRun("b", 0, {3, 4}),
                                         OneRun("c", 0, {5, NAN})};
  // At 1 s the NaN of run c is left out: 2 and 4 give a mean of 3, a sample standard deviation of
  // √2, and p25 = 2.5, linear between them. At 0 s the values 1, 3 and 5 give p25 = 2.
  const TTableRows rows =
      Rows([&](const TRowSink& row) { BandTable(Pointers(runs), ParsePercentiles("50,25"), row); });
  EXPECT_EQ(rows,
            (TTableRows{
                {"время", "переменная", "прогонов", "мин", "p50", "p25", "макс", "среднее", "ско"},
                {"0", "p 1", "3", "1", "3", "2", "5", "3", "2"},
                {"1", "p 1", "2", "2", "3", "2.5", "4", "3", "1.4142135"},
                {"2", "p 1", "1", "3", "3", "3", "3", "3", "0"},
            }));
}

TEST(BandTableTest, SummariesOfAnotherGridOrVariablesAreNotMixed) {
  std::vector<TRunSummary> runs = {OneRun("a", 0, {1}), OneRun("b", 0, {2})};
  runs[1].grid.step = 2;
  EXPECT_THROW(RunsReadWhole(runs), Error);
  runs[1].grid.step = 1;
  runs[1].variables = {"p 2"};
  EXPECT_THROW(RunsReadWhole(runs), Error);
  runs[1].variables = {"p 1"};
  // A run with a problem is dropped instead of stopping the table.
  runs[1].problem = "обрезан";
  EXPECT_EQ(RunsReadWhole(runs).size(), 1u);
}

TEST(BoundTableTest, TheOrderStatisticTheRunsAllow) {
  const auto bound = [](int n, const std::string& merit, const std::string& spec) {
    std::vector<TRunSummary> runs;
    // Run k has maximum k.
    for (int k = 1; k <= n; ++k) runs.push_back(OneRun("r" + std::to_string(k), 0, {1}, k));
    return Rows([&](const TRowSink& row) {
      BoundTable(Pointers(runs), ParseMeritChoice(merit), ParseToleranceSpec(spec), row);
    });
  };
  // The maxima are 1 … n: the order-th largest is n − order + 1.
  EXPECT_EQ(bound(59, "max", "0.95/0.95")[1],
            (std::vector<std::string>{"p 1", "max", "59", "1", "59", "", "59"}));
  // 100 runs allow order 2 at most, since order 3 needs 124. Order 2 needs 93 runs, and the second
  // largest maximum is 99.
  EXPECT_EQ(bound(100, "max", "0.95/0.95")[1],
            (std::vector<std::string>{"p 1", "max", "100", "2", "93", "", "99"}));
  // Two-sided, 93 runs give order 1 both ways: the bounds are the smallest and largest maxima, 1
  // and 93.
  EXPECT_EQ(bound(93, "max", "0.95/0.95:two")[1],
            (std::vector<std::string>{"p 1", "max", "93", "1", "93", "1", "93"}));
  // The minima are −n … −1: a bound below.
  EXPECT_EQ(bound(59, "min", "0.95/0.95")[1],
            (std::vector<std::string>{"p 1", "min", "59", "1", "59", "-59", ""}));
  try {
    // 58 runs are one short of the 59 that order 1 needs, and the message must name both counts.
    bound(58, "max", "0.95/0.95");
    FAIL();
  } catch (const Error& error) {
    EXPECT_NE(std::string(error.what()).find("не меньше 59 прогонов"), std::string::npos);
    EXPECT_NE(std::string(error.what()).find("а их 58"), std::string::npos);
  }
}

TEST(SensitivityTableTest, CoefficientsOfEachInputWithTheFigure) {
  const std::vector<TRunSummary> runs = {OneRun("/data/r1.bin", 0, {1}, 10),
                                         OneRun("/data/r2.bin", 0, {1}, 30),
                                         OneRun("/data/r3.bin", 0, {1}, 20)};
  // Runs named by file name without the extension, in another order; b has no spread.
  const TDesign design = ReadDesign({"a;run;b", "3,5;r3;1", "1;r1;1", "2;r2;1"});
  EXPECT_EQ(design.inputs, (std::vector<std::string>{"a", "b"}));
  const TTableRows rows = Rows([&](const TRowSink& row) {
    SensitivityTable(Pointers(runs), ParseMeritChoice("max"), design, row);
  });
  ASSERT_EQ(rows.size(), 3u);
  // a = 1, 2, 3.5 against 10, 30, 20: ranks 1, 2, 3 against 1, 3, 2.
  EXPECT_EQ(rows[1][2], "a");
  // Pearson of 1, 2, 3.5 against 10, 30, 20. Spearman uses the ranks: 1 − 6·2/(3·8) = 0.5.
  EXPECT_NEAR(std::stod(rows[1][4]), 0.3973597071195132, 1e-12);
  EXPECT_EQ(rows[1][5], "0.5");
  // b is 1 in every run, so its coefficients are left empty while its count of 3 runs is kept.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"p 1", "max", "b", "3", "", ""}));

  const TDesign lacking = ReadDesign({"run,a", "r1,1"});
  // The design names r1 only, so r2 and r3 have no inputs, which is an error.
  EXPECT_THROW(Rows([&](const TRowSink& row) {
                 SensitivityTable(Pointers(runs), ParseMeritChoice("max"), lacking, row);
               }),
               Error);
}

TEST(DesignTest, BadCellsAndOptionsNameWhatIsWrong) {
  try {
    ReadDesign({"run,a", "r1,1", "r2,x"});
    FAIL();
  } catch (const Error& error) {
    // The message names the line of the bad cell, the header being the first line.
    EXPECT_NE(std::string(error.what()).find("Строка 3"), std::string::npos);
  }
  EXPECT_THROW(ReadDesign({}), Error);
  EXPECT_THROW(ReadDesign({"run"}), Error);
  // The two levels must both be given as fractions below 1, and a suffix must be one the parser
  // knows.
  for (const char* bad : {"95/95", "0.95", "0.95/0.95:three", "x/0.9", "1/0.95"}) {
    EXPECT_THROW(ParseToleranceSpec(bad), Error) << bad;
  }
  for (const char* bad : {"maximum", "cross=", "cross=x"}) {
    EXPECT_THROW(ParseMeritChoice(bad), Error) << bad;
  }
  // Percentiles must form a nonempty list without empty items, each from 0 to 100.
  for (const char* bad : {"", "5,,95", "101", "-1"}) {
    EXPECT_THROW(ParsePercentiles(bad), Error) << bad;
  }
}

TEST(MeritChoiceTest, ACrossingIsTheFirstEitherWay) {
  THistoryFigures figures;
  figures.crossings = {{10, 4.0, 2.0}, {20, 3.0, std::nullopt}};
  // Level 10 was crossed at 4 and at 2, and the earlier, 2, is the merit. Level 20 has only the up
  // crossing, at 3. Level 30 is never crossed.
  EXPECT_EQ(MeritOf(figures, ParseMeritChoice("cross=10")), 2.0);
  EXPECT_EQ(MeritOf(figures, ParseMeritChoice("cross=20")), 3.0);
  EXPECT_EQ(MeritOf(figures, ParseMeritChoice("cross=30")), std::nullopt);
}

}  // namespace
}  // namespace telk
