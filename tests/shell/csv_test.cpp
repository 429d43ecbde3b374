#include "shell/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telk {
namespace {

using Fields = std::vector<std::string>;

TEST(SplitCsvLine, FieldsWithAndWithoutQuotes) {
  const struct {
    const char* line;
    char delimiter;
    Fields fields;
  } cases[] = {
      {"", ',', {""}},
      {"1,2.5,abc", ',', {"1", "2.5", "abc"}},
      {"1,,3,", ',', {"1", "", "3", ""}},
      {"1;2,5;3", ';', {"1", "2,5", "3"}},
      {"time,p 1\r\n", ',', {"time", "p 1"}},
      {"a\r,b", ',', {"a", "b"}},
      {"\"a,b\",c", ',', {"a,b", "c"}},
      {"\"say \"\"hi\"\"\",2\r", ',', {"say \"hi\"", "2"}},
      {"x,\"\"", ',', {"x", ""}},
      {"ab\"c,d\"e,f", ',', {"abc,de", "f"}},
  };
  // Each line alone, and one after another into the same fields (a longer line's fields
  // before a shorter one's, and the other way round).
  Fields reused = {"left", "from", "before"};
  for (const auto& c : cases) {
    EXPECT_EQ(SplitCsvLine(c.line, c.delimiter), c.fields) << c.line;
    SplitCsvLine(c.line, c.delimiter, reused);
    EXPECT_EQ(reused, c.fields) << c.line;
  }
}

TEST(SplitCsvLine, WhatAFieldWritesReadsBack) {
  const Fields fields = {"plain", "a,b", "say \"hi\"", "", "two\nlines"};
  std::string line;
  for (size_t k = 0; k < fields.size(); ++k) {
    if (k > 0) line += ',';
    AppendCsvField(line, fields[k]);
  }
  EXPECT_EQ(SplitCsvLine(line), (Fields{"plain", "a,b", "say \"hi\"", "", "two\nlines"}));
}

}  // namespace
}  // namespace telk
