#pragma once

#include <QAbstractTableModel>
#include <QTableView>
#include <memory>
#include <vector>

#include "shell/celltable.h"

namespace telk {

// The cells of a table as a TStringGrid shows them; the fixed rows at the top become the
// column headers. Texts are made for the cells in view only.
class TStringTableModel final : public QAbstractTableModel {
  Q_OBJECT
 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Shows a table of its own.
  void SetRows(TTableRows rows, int fixedRows);
  // Shows a table kept elsewhere, which must outlive the model or be replaced first;
  // called again after the table changed.
  void ShowTable(TCellTable* table, int fixedRows);
  const TCellTable& Table() const { return *table_; }
  int FixedRows() const { return fixedRows_; }
  // The shown table has gained rows at its end (it had `oldRows`, header rows included).
  void RowsAppended(int oldRows);
  void SetEditable(bool editable) { editable_ = editable; }
  // The header's hint also says what the variable named in the first fixed row is.
  void SetVariableHints(bool on) { variableHints_ = on; }
  void SetCell(int column, int row, std::string text);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  bool editable_ = false;
  bool variableHints_ = false;
  TTextTable ownTable_;
  TCellTable* table_ = &ownTable_;
  int fixedRows_ = 0;
};

// A grid of texts addressed as rows of cells, header rows included: row r of the grid is
// row r of its table, and the fixed rows show as the column headers.
class TStringGrid final : public QTableView {
  Q_OBJECT
 public:
  explicit TStringGrid(QWidget* parent = nullptr);

  void SetRows(TTableRows rows, int fixedRows);
  // Shows a table kept elsewhere (see TStringTableModel::ShowTable).
  void ShowTable(TCellTable* table, int fixedRows) { model_.ShowTable(table, fixedRows); }
  // The shown table has gained rows at its end (it had `oldRows`, header rows included):
  // the view keeps its place.
  void RowsAppended(int oldRows) { model_.RowsAppended(oldRows); }
  const TCellTable& Table() const { return model_.Table(); }
  int RowCount() const { return static_cast<int>(model_.Table().RowCount()); }
  int FixedRows() const { return model_.FixedRows(); }
  // The cell's text; empty outside the table.
  std::string Cell(int column, int row) const;
  // Sets a cell of a data row, as the user's editing does.
  void SetCell(int column, int row, std::string text) {
    model_.SetCell(column, row, std::move(text));
  }
  // Lets the user edit the cells of the data rows.
  void SetEditable(bool editable);
  // The columns' header hints also say what each variable is (the data tables).
  void SetVariableHints(bool on) { model_.SetVariableHints(on); }

  // The picked row in table numbering; -1 when none is picked.
  int Row() const;
  void SetRow(int row);

  void SetColumnWidths(const std::vector<int>& widths);
  // Makes each column as wide as its header and the cells in view.
  void FitColumnsToContents();
  int ClientWidth() const;

 private:
  TStringTableModel model_;
};

}  // namespace telk
