#pragma once

#include <cstddef>
#include <string>

#include "shell/stringtable.h"

namespace telk {

// A table of cell texts as a grid shows it, header rows included: row r is row r of the
// table. Tables that hold numbers make the texts of the cells asked for only.
class TCellTable {
 public:
  virtual ~TCellTable() = default;

  virtual size_t RowCount() const = 0;
  virtual size_t ColumnCount() const = 0;
  // Appends the cell's text; nothing for a cell the table does not have.
  virtual void AppendCell(std::string& out, size_t column, size_t row) const = 0;
  // Replaces the cell's text, as the user's editing does; a cell outside the table is left.
  virtual void SetCell(size_t column, size_t row, std::string text) = 0;

  std::string Cell(size_t column, size_t row) const {
    std::string text;
    AppendCell(text, column, row);
    return text;
  }
};

// A small table kept as its texts (the deck's tables, the builder's grid).
class TTextTable final : public TCellTable {
 public:
  TTextTable() = default;
  explicit TTextTable(TTableRows rows);

  size_t RowCount() const override { return rows_.size(); }
  size_t ColumnCount() const override { return columns_; }
  void AppendCell(std::string& out, size_t column, size_t row) const override;
  void SetCell(size_t column, size_t row, std::string text) override;
  const TTableRows& Rows() const { return rows_; }

 private:
  TTableRows rows_;
  size_t columns_ = 0;
};

// Every cell's text, row by row (rows as wide as the table).
TTableRows CellTexts(const TCellTable& table);

}  // namespace telk
