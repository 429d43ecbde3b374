#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shortestreal.h"

namespace telk {

// Appends a field of a CSV line (RFC 4180): quoted when it holds a comma, a quote or a line
// break, with inner quotes doubled.
void AppendCsvField(std::string& line, std::string_view field);

// The fields of one CSV line (RFC 4180): quoted fields lose their quotes, doubled quotes
// inside them become one. Some programs separate fields by ';' (with a decimal comma).
std::vector<std::string> SplitCsvLine(std::string_view line, char delimiter = ',');
// The same into `fields`, whose strings' memory is used again (a table's lines one after
// another).
void SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields);

// How a table in text separates its fields and writes its decimals, one rule for every
// reader of one (runs, measurements, designs, other profiles, weights): a file whose first
// line separates its fields by ';' (outside quotes) is a semicolon file, whose numbers may
// have decimal commas (a spreadsheet of a comma locale writes them so), or points; any other
// is a CSV of commas and decimal points.
struct TCsvDialect {
  char separator = ',';

  // The dialect of a file by its first line that is not blank.
  static TCsvDialect OfFirstLine(std::string_view line);

  std::vector<std::string> Split(std::string_view line) const {
    return SplitCsvLine(line, separator);
  }
  void Split(std::string_view line, std::vector<std::string>& fields) const {
    SplitCsvLine(line, separator, fields);
  }
  // The number of a field (blanks around it left out); none for an empty field or another
  // text.
  std::optional<double> Number(std::string_view field) const;
};

// A column's title without the unit in brackets after it ("p 555010000 [bar]": "p 555010000"),
// and the unit ("bar"; empty when there is none).
std::string_view TitleWithoutUnit(std::string_view title);
std::string_view UnitOfTitle(std::string_view title);

}  // namespace telk
