/*
 * Keeps a table as rows of texts that may differ in length, with the width of the widest row, and
 * copies any cell table into a full grid of texts.
 */
#include "shell/celltable.h"

#include <algorithm>

namespace telk {

TTextTable::TTextTable(TTableRows rows) : rows_(std::move(rows)) {
  for (const auto& row : rows_) columns_ = std::max(columns_, row.size());
}

void TTextTable::AppendCell(std::string& out, size_t column, size_t row) const {
  if (row < rows_.size() && column < rows_[row].size()) out += rows_[row][column];
}

void TTextTable::SetCell(size_t column, size_t row, std::string text) {
  // Rows are never added and the width never grows; a short row is padded with empty cells up to
  // the column set.
  if (row >= rows_.size() || column >= columns_) return;
  auto& cells = rows_[row];
  if (cells.size() <= column) cells.resize(column + 1);
  cells[column] = std::move(text);
}

TTableRows CellTexts(const TCellTable& table) {
  TTableRows rows(table.RowCount(), std::vector<std::string>(table.ColumnCount()));
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t c = 0; c < rows[r].size(); ++c) table.AppendCell(rows[r][c], c, r);
  }
  return rows;
}

}  // namespace telk
