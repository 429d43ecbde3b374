#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shell/celltable.h"
#include "table/valuecolumns.h"

namespace telk {

// The data table and the animation table: header rows of texts (names and codes), then
// rows of single-precision values kept as numbers. A cell shows the program's number text
// of its value; a cell the user edited keeps the user's text instead.
//
// Copies and transfers share the values, by one rule: rows are only ever added at the end of
// a block of values and never changed (an edit is kept beside them), so each table that
// shares a block sees its own first DataRows() rows of it. The table whose rows reach the
// block's end adds rows and room to the block itself, and its sharers may take the new rows
// (TakeNewRows); a table behind the end (a sharer added rows it does not see) first makes
// its rows a block of its own.
class TDataTable final : public TCellTable {
 public:
  // An empty table: no rows, no columns.
  TDataTable() = default;
  // A table of the header rows and no data rows, as wide as the widest header row.
  TDataTable(TTableRows header, char decimalSeparator);
  // A table without header rows, so many columns wide (the time's first), and no data rows.
  static TDataTable OfWidth(size_t columns, char decimalSeparator);
  // A table of the texts: the first `headerRows` rows are the header; of the rest, a cell
  // whose text is the number text of a single-precision value is kept as that value, any
  // other text (a missing cell is an empty text) as an edited cell.
  static TDataTable FromTexts(const TTableRows& rows, size_t headerRows, char decimalSeparator);

  size_t RowCount() const override { return header_.size() + dataRows_; }
  size_t ColumnCount() const override { return columns_; }
  void AppendCell(std::string& out, size_t column, size_t row) const override;
  // Data rows only: a header row keeps its text.
  void SetCell(size_t column, size_t row, std::string text) override;

  size_t HeaderRows() const { return header_.size(); }
  size_t DataRows() const { return dataRows_; }
  const TTableRows& Header() const { return header_; }
  char DecimalSeparator() const { return separator_; }

  // Appends a data row: the time and one value per column after it.
  void AppendRow(float time, std::span<const float> values);
  // Appends rows given one after another, each as wide as the table (the time first):
  // much quicker than row by row for a wide table, whose columns lie far apart.
  void AppendRows(std::span<const float> rows);
  // Room for so many data rows, so that a long fill does not copy its columns as it grows
  // (in the shared block, as for rows added).
  void Reserve(size_t dataRows);
  // Takes the rows that `source`, which shares its values, has gained since (the animation
  // table following a growing data table); false when there are none or it shares nothing.
  bool TakeNewRows(const TDataTable& source);

  // The number in the cell of data row `dataRow` (0 is the first row after the header):
  // the value, or the edited text read with the table's separator; none when the cell is
  // not a finite number (or not in the table).
  std::optional<double> Number(size_t column, size_t dataRow) const;
  // The values of a column: column 0 the time, then one per variable (shorter than the
  // table when its last rows have no value); edited cells are not in them.
  std::span<const float> Values(size_t column) const;
  // The same to change in place (a reader showing what it read before the values are handed
  // on); the table's own values, copied first where another table shares them.
  std::span<float> MutableValues(size_t column);
  bool HasEdits() const { return !edits_.empty(); }
  // The user's text of a data cell; null when the cell shows its value.
  const std::string* EditedText(size_t column, size_t dataRow) const;
  // Whether a cell of data rows [first, last) is edited.
  bool HasEditsInRows(size_t first, size_t last) const;
  // Every edited cell: (data row, column) → the user's text.
  using TEdits = std::map<std::pair<size_t, size_t>, std::string>;
  const TEdits& Edits() const { return edits_; }

  // The animation table made of the data rows: no header rows, as wide as the table (at
  // least one column), at least one row, the values shared, not copied.
  TDataTable DataRowsOnly() const;

 private:
  // A block of the table's own, its rows copied from a shared one.
  TValueColumns& OwnValues();
  // The block to add rows or room to: the shared one while the table's rows reach its end.
  TValueColumns& GrowableValues();
  const float* ValueAt(size_t column, size_t dataRow) const;

  TTableRows header_;
  std::shared_ptr<TValueColumns> values_;
  TEdits edits_;
  size_t dataRows_ = 0;
  size_t columns_ = 0;
  char separator_ = '.';
};

}  // namespace telk
