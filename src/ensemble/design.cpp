/*
 * Reads an ensemble design, a delimited table of one run column and input columns, and finds the
 * design row for a run's file. The dialect is taken from the header line and then splits and
 * parses every row. Each row gives a run name and one number per input, in header order.
 */
#include "ensemble/design.h"

#include <cmath>
#include <filesystem>

#include "shell/csv.h"
#include "shell/error.h"
#include "shell/lettercase.h"
#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {

TDesign ReadDesign(const TextLines& lines) {
  TDesign design;
  size_t at = 0;
  while (at < lines.size() && Trim(lines[at]).empty()) ++at;
  if (at == lines.size()) throw Error("Файл плана пуст");
  const TCsvDialect dialect = TCsvDialect::OfFirstLine(lines[at]);
  std::vector<std::string> header = dialect.Split(lines[at]);
  size_t runColumn = 0;
  for (size_t c = 0; c < header.size(); ++c) {
    const std::string name = AsciiLower(std::string(Trim(header[c])));
    // The last column named "run" (any case) or "прогон" wins. With neither, column 0 is the run
    // column.
    if (name == "run" || Trim(header[c]) == "прогон") runColumn = c;
  }
  if (header.size() < 2) throw Error("В файле плана нужны столбец прогона и столбцы входов");
  for (size_t c = 0; c < header.size(); ++c) {
    if (c != runColumn) design.inputs.emplace_back(Trim(header[c]));
  }
  for (size_t line = at + 1; line < lines.size(); ++line) {
    if (Trim(lines[line]).empty()) continue;
    const std::vector<std::string> fields = dialect.Split(lines[line]);
    std::vector<double> row;
    for (size_t c = 0; c < header.size(); ++c) {
      // A row with fewer fields than the header reads as empty cells, which become NaN.
      const std::string field(c < fields.size() ? Trim(fields[c]) : std::string_view());
      if (c == runColumn) {
        design.runs.push_back(field);
        continue;
      }
      if (field.empty()) {
        row.push_back(NAN);
      } else if (const auto value = dialect.Number(field)) {
        row.push_back(*value);
      } else {
        // line + 1 is the 1-based line in the file, blank lines included.
        throw Error("Строка " + std::to_string(line + 1) +
                    " файла плана: " + NotANumberMessage(field));
      }
    }
    design.values.push_back(std::move(row));
  }
  return design;
}

std::optional<size_t> DesignRow(const TDesign& design, const std::string& runPath) {
  const std::filesystem::path path(runPath);
  const std::string name = path.filename().string(), stem = path.stem().string();
  // The candidates are tried in order, each over all rows: for "runs/r07.plt", first
  // "runs/r07.plt", then "r07.plt", then "r07".
  for (const std::string& wanted : {runPath, name, stem}) {
    for (size_t row = 0; row < design.runs.size(); ++row) {
      if (design.runs[row] == wanted) return row;
    }
  }
  return std::nullopt;
}

}  // namespace telk
