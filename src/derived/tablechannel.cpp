/*
 * Adds a computed channel to a data table. The header's name and code rows give each value column
 * its name, the expression is read against those names, and it is evaluated over the time column
 * and the needed value columns. The result is written as a new last column of a rebuilt table, and
 * the cell edits are set again on top.
 */
#include "derived/tablechannel.h"

#include <algorithm>
#include <cmath>

#include "derived/derivedchannel.h"
#include "shell/error.h"

namespace telk {

std::vector<std::string> DataTableColumnNames(const TDataTable& table) {
  std::vector<std::string> names;
  const TTableRows& header = table.Header();
  // Column 0 is time and gets no name, so names[k] belongs to table column k + 1.
  for (size_t column = 1; column < table.ColumnCount(); ++column) {
    // A header too short for a row or column reads as an empty cell.
    const auto cell = [&](size_t row) {
      return row < header.size() && column < header[row].size() ? header[row][column]
                                                                : std::string();
    };
    const std::string code = cell(1);
    names.push_back(code.empty() ? cell(0) : cell(0) + ' ' + code);
  }
  return names;
}

TDataTable WithDerivedColumn(const TDataTable& table, const TNamedExpression& channel) {
  const std::vector<std::string> names = DataTableColumnNames(table);
  // A clash is found before the expression is read, so nothing is computed for a taken name.
  if (std::find(names.begin(), names.end(), channel.name) != names.end()) {
    throw Error("Столбец " + channel.name + " в таблице уже есть");
  }
  const TDerivedChannel derived = ParseNamedChannel(channel, names);
  const size_t rows = table.DataRows();
  // Each call copies one column, with NaN where a cell gives no number.
  const auto columnValues = [&](size_t column) {
    std::vector<double> values(rows, NAN);
    for (size_t row = 0; row < rows; ++row) {
      if (const auto number = table.Number(column, row)) values[row] = *number;
    }
    return values;
  };
  const std::vector<double> times = columnValues(0);
  // Shifts the channel's index k past the time column.
  const std::vector<double> result =
      derived.Evaluate(times, [&](size_t k) { return columnValues(k + 1); });

  TTableRows header = table.Header();
  // Makes sure there are both a name row and a code row; existing rows are padded to the old
  // width, then get the new name (row 0) or an empty code.
  header.resize(std::max<size_t>(header.size(), 2));
  for (size_t row = 0; row < header.size(); ++row) {
    header[row].resize(table.ColumnCount());
    header[row].push_back(row == 0 ? channel.name : std::string());
  }
  TDataTable widened(std::move(header), table.DecimalSeparator());
  const size_t width = table.ColumnCount() + 1;
  // Row-major, one row of width floats per record, as AppendRows takes them; cells a column lacks
  // stay NaN.
  std::vector<float> values(rows * width, NAN);
  for (size_t column = 0; column < table.ColumnCount(); ++column) {
    const std::span<const float> known = table.Values(column);
    for (size_t row = 0; row < known.size() && row < rows; ++row) {
      values[row * width + column] = known[row];
    }
  }
  for (size_t row = 0; row < rows; ++row) {
    values[row * width + width - 1] = static_cast<float>(result[row]);
  }
  widened.AppendRows(values);
  // The edits are set again, shifted down by the header rows.
  for (const auto& [place, text] : table.Edits()) {
    widened.SetCell(place.second, widened.HeaderRows() + place.first, text);
  }
  return widened;
}

}  // namespace telk
