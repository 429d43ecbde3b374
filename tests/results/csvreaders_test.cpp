// The same texts of a table through every reader of one: a run or measurement (the result
// files' door), an ensemble's design, measured profiles and accuracy weights. Each must take
// a field the same way: one rule for the separator, the decimal mark and quoting.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "accuracy/accuracy.h"
#include "ensemble/design.h"
#include "profile/otherprofiles.h"
#include "results/resultfiles.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "tempdir.h"

namespace telk {
namespace {

struct Case {
  const char* what;
  const char* separator;  // between the fields, as written
  const char* number;     // the value's field, as written
  double value;           // as every reader must take it; NaN: every reader refuses it
};

// A key column and a value column: the header line and one row.
TextLines Table(const Case& c, const std::string& keyTitle, const std::string& valueTitle,
                const std::string& key) {
  return {keyTitle + c.separator + valueTitle, key + c.separator + c.number};
}

double ThroughTheDoor(const Case& c) {
  test::TempDir dir;
  const TextLines lines = Table(c, "time", "p 1", "0");
  test::WriteBytes(dir / "run.csv", lines[0] + "\n" + lines[1] + "\n");
  const std::unique_ptr<TResultFile> file = OpenResultFile(dir / "run.csv");
  EXPECT_EQ(file->ColumnTitles(), std::vector<std::string>{"p 1"});
  double value = -1;
  file->ScanTextRows([&](double time, const std::vector<double>& row) {
    EXPECT_EQ(time, 0);
    value = row.at(0);
    return true;
  });
  return value;
}

double ThroughTheDesign(const Case& c) {
  const TDesign design = ReadDesign(Table(c, "run", "x", "r1"));
  EXPECT_EQ(design.inputs, std::vector<std::string>{"x"});
  EXPECT_EQ(design.runs, std::vector<std::string>{"r1"});
  return design.values.at(0).at(0);
}

double ThroughOtherProfiles(const Case& c) {
  const TMeasuredProfile profile = ReadMeasuredProfile(Table(c, "height", "value", "2"));
  EXPECT_EQ(profile.positions, std::vector<double>{2});
  return profile.values.at(0).at(0);
}

double ThroughTheWeights(const Case& c) {
  const auto weights = ReadWeights(Table(c, "variable", "weight", "p 1"), "w.csv");
  return weights.at("p 1");
}

TEST(CsvReaders, EveryReaderTakesAFieldAlike) {
  const Case cases[] = {
      {"commas and decimal points", ",", "1.5", 1.5},
      {"semicolons and a decimal comma", ";", "1,5", 1.5},
      {"semicolons and a decimal point", ";", "1.5", 1.5},
      {"blanks around the fields", " , ", " 1.5 ", 1.5},
      {"a quoted number", ",", "\"2.5\"", 2.5},
      {"an exponent", ";", "3,25E-2", 0.0325},
      {"a decimal comma in a file of commas", ",", "\"1,5\"", NAN},
      {"a word", ";", "x1", NAN},
  };
  using Reader = double (*)(const Case&);
  const std::pair<const char*, Reader> readers[] = {{"run", ThroughTheDoor},
                                                    {"design", ThroughTheDesign},
                                                    {"other profiles", ThroughOtherProfiles},
                                                    {"weights", ThroughTheWeights}};
  for (const Case& c : cases) {
    for (const auto& [name, read] : readers) {
      SCOPED_TRACE(std::string(c.what) + ", " + name);
      if (std::isnan(c.value)) {
        EXPECT_THROW(read(c), Error);
      } else {
        EXPECT_DOUBLE_EQ(read(c), c.value);
      }
    }
  }
}

// The dialect is the first line's: a ';' inside a quoted title does not make a file of
// semicolons, and a ';' outside quotes does even when the line holds commas too.
TEST(CsvReaders, TheFirstLineTellsTheSeparator) {
  struct DialectCase {
    const char* line;
    char separator;
  };
  const DialectCase cases[] = {
      {"time,p 1", ','},
      {"time;p 1", ';'},
      {"time,\"a;b\"", ','},
      {"time;\"a,b\"", ';'},
      {"time;p 1,5 [bar]", ';'},
      {"time", ','},
      {"", ','},
      {"\"t;ime\";p 1", ';'},
  };
  for (const DialectCase& c : cases) {
    EXPECT_EQ(TCsvDialect::OfFirstLine(c.line).separator, c.separator) << c.line;
  }
  EXPECT_EQ(TitleWithoutUnit(" p 555010000 [bar] "), "p 555010000");
  EXPECT_EQ(UnitOfTitle(" p 555010000 [bar] "), "bar");
  EXPECT_EQ(TitleWithoutUnit("[bar]"), "[bar]");
  EXPECT_EQ(UnitOfTitle("p 1"), "");
}

}  // namespace
}  // namespace telk
