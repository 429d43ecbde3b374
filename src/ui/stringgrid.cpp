/*
 * Shows a cell table in a QTableView. The model maps view row r to table row r + fixedRows_ and
 * turns the fixed top rows into multi-line column headers. It either owns a copy of the rows
 * (SetRows) or points at a table kept elsewhere (ShowTable). The grid addresses cells in table
 * numbering, header rows included, and converts to view rows itself. Edits pass through SetCell,
 * which leaves header rows alone and tells the view what changed. Column fitting measures only the
 * headers and the rows in view.
 */
#include "ui/stringgrid.h"

#include <array>

#include <QHeaderView>
#include <QStyle>

#include "ui/qtbridge.h"
#include "units/variabletable.h"

namespace telk {

void TStringTableModel::SetRows(TTableRows rows, int fixedRows) {
  beginResetModel();
  ownTable_ = TTextTable(std::move(rows));
  table_ = &ownTable_;
  // Clamping means a table with fewer rows than `fixedRows` shows all of them as headers and no
  // data rows, so rowCount never goes negative.
  fixedRows_ = std::min<int>(fixedRows, static_cast<int>(table_->RowCount()));
  endResetModel();
}

void TStringTableModel::ShowTable(TCellTable* table, int fixedRows) {
  beginResetModel();
  // The own table is emptied so it holds no rows while an outside table is shown. From here the
  // caller owns `table`.
  ownTable_ = TTextTable();
  table_ = table;
  fixedRows_ = std::min<int>(fixedRows, static_cast<int>(table_->RowCount()));
  endResetModel();
}

void TStringTableModel::RowsAppended(int oldRows) {
  const int rows = static_cast<int>(table_->RowCount());
  if (rows <= oldRows) return;
  // The table has the rows already; the view only learns of them here.
  beginInsertRows(QModelIndex(), oldRows - fixedRows_, rows - fixedRows_ - 1);
  endInsertRows();
}

int TStringTableModel::rowCount(const QModelIndex& parent) const {
  // The fixed rows are not counted as view rows. A valid parent gets 0 because the table is flat.
  return parent.isValid() ? 0 : static_cast<int>(table_->RowCount()) - fixedRows_;
}

int TStringTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_->ColumnCount());
}

QVariant TStringTableModel::data(const QModelIndex& index, int role) const {
  // The hint shows the whole text of a cell that a fixed column width cuts.
  if ((role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) ||
      !index.isValid()) {
    return {};
  }
  return ToQString(table_->Cell(static_cast<size_t>(index.column()),
                                static_cast<size_t>(index.row() + fixedRows_)));
}

QVariant TStringTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  // Vertical header numbers are given in table numbering, so view row 0 is labelled with
  // fixedRows_.
  if (orientation == Qt::Vertical) return section + fixedRows_;
  QStringList lines;
  // Each fixed row becomes one line of the header. For example, fixed cells "p" and "555010000"
  // give a two-line header.
  for (int r = 0; r < fixedRows_; ++r) {
    lines.append(ToQString(table_->Cell(static_cast<size_t>(section), static_cast<size_t>(r))));
  }
  // The variable's hint is added only to the tooltip, only when hints are on and a fixed row
  // exists, and never for column 0.
  if (role == Qt::ToolTipRole && variableHints_ && fixedRows_ > 0 && section > 0) {
    lines.append(ToQString(VariableHint(table_->Cell(static_cast<size_t>(section), 0))));
  }
  return lines.join('\n');
}

Qt::ItemFlags TStringTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  // Every valid cell becomes editable; there is no per-column choice.
  if (editable_ && index.isValid()) flags |= Qt::ItemIsEditable;
  return flags;
}

bool TStringTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid()) return false;
  // The view row is turned back into table numbering before the table is written.
  SetCell(index.column(), index.row() + fixedRows_, value.toString().toStdString());
  return true;
}

void TStringTableModel::SetCell(int column, int row, std::string text) {
  // Header rows and cells outside the table are ignored without notice, so user editing can never
  // change a header text.
  if (row < fixedRows_ || row >= static_cast<int>(table_->RowCount()) || column < 0 ||
      column >= static_cast<int>(table_->ColumnCount())) {
    return;
  }
  table_->SetCell(static_cast<size_t>(column), static_cast<size_t>(row), std::move(text));
  // The changed cell is reported by its view index, which is its table row less the fixed rows.
  const QModelIndex changed = index(row - fixedRows_, column);
  emit dataChanged(changed, changed);
}

void TStringGrid::SetEditable(bool editable) {
  model_.SetEditable(editable);
  // The model's flag and the view's triggers are switched together. Either one alone would leave
  // cells either not marked editable or never opened for editing.
  setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed
                           : QAbstractItemView::NoEditTriggers);
}

// The model is a member parented to the grid. Selection is one whole row at a time, and the row
// height is the font height plus 6 pixels.
TStringGrid::TStringGrid(QWidget* parent) : QTableView(parent), model_(this) {
  setModel(&model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setHighlightSections(false);
}

void TStringGrid::SetRows(TTableRows rows, int fixedRows) {
  model_.SetRows(std::move(rows), fixedRows);
}

std::string TStringGrid::Cell(int column, int row) const {
  if (row < 0 || column < 0) return {};
  // Table numbering is used here, so header rows can be read as well. Negative coordinates give an
  // empty text.
  return model_.Table().Cell(static_cast<size_t>(column), static_cast<size_t>(row));
}

int TStringGrid::Row() const {
  const QModelIndex current = currentIndex();
  // The current view row is converted back into table numbering.
  return current.isValid() ? current.row() + model_.FixedRows() : -1;
}

void TStringGrid::SetRow(int row) {
  const int viewRow = row - model_.FixedRows();
  // A header row, or a row past the data, leaves the current row as it was.
  if (viewRow < 0 || viewRow >= model_.rowCount()) return;
  setCurrentIndex(model_.index(viewRow, 0));
  selectRow(viewRow);
}

void TStringGrid::SetColumnWidths(const std::vector<int>& widths) {
  // Widths apply from column 0 onward; columns beyond the vector keep their widths.
  for (size_t c = 0; c < widths.size(); ++c) setColumnWidth(static_cast<int>(c), widths[c]);
}

void TStringGrid::FitColumnsToContents() {
  // Measured here: resizeColumnsToContents asks the item delegate about every cell in view of
  // every column, seconds for a table of a thousand columns. A text of plain ASCII (the
  // number texts) is measured by adding up its characters' advances from a table; only the
  // widest text of each column is then measured whole, so the width stays exact where the
  // font kerns.
  const int rows = model_.rowCount();
  // rowAt returns -1 where no row lies. An empty top means row 0, and an empty bottom limits the
  // range to the last row or to at least 50 rows past the first. For example, with 20 rows and a
  // 300-pixel viewport, last is min(19, 0 + 50) = 19.
  int first = std::max(rowAt(0), 0);
  int last = rowAt(viewport()->height() - 1);
  if (last < 0) last = std::min(rows - 1, first + std::max(viewport()->height() / 10, 50));
  const QFontMetrics cellFont(font()), headerFont(horizontalHeader()->font());
  const int cellMargin =
      2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
  const int headerMargin =
      2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 4;
  // Advances are tabled for printable ASCII, codes 32 to 127. Other entries stay zero and are
  // never read.
  std::array<int, 128> advance{};
  for (int ch = 32; ch < 128; ++ch)
    advance[static_cast<size_t>(ch)] = cellFont.horizontalAdvance(QChar(ch));
  const auto estimate = [&](const std::string& text) {
    int width = 0;
    for (const char ch : text) {
      const auto code = static_cast<unsigned char>(ch);
      // Any control or non-ASCII byte falls back to measuring the whole text with the font.
      if (code < 32 || code >= 128) return cellFont.horizontalAdvance(ToQString(text));
      width += advance[code];
    }
    return width;
  };
  const int fixedRows = model_.FixedRows();
  const TCellTable& table = model_.Table();
  std::string text, widest;
  for (int c = 0; c < model_.columnCount(); ++c) {
    // Width starts at the header's minimum section size and grows to fit each fixed row's text
    // plus the header margin.
    int width = horizontalHeader()->minimumSectionSize();
    for (int r = 0; r < fixedRows; ++r) {
      text.clear();
      table.AppendCell(text, static_cast<size_t>(c), static_cast<size_t>(r));
      width = std::max(width, headerFont.horizontalAdvance(ToQString(text)) + headerMargin);
    }
    // A value of -1 means no data row is in view, so only the header decides the width.
    int widestEstimate = -1;
    for (int r = first; r <= last && r < rows; ++r) {
      text.clear();
      table.AppendCell(text, static_cast<size_t>(c), static_cast<size_t>(r + fixedRows));
      const int estimated = estimate(text);
      if (estimated > widestEstimate) {
        widestEstimate = estimated;
        widest = text;
      }
    }
    if (widestEstimate >= 0) {
      width =
          std::max(width, std::max(widestEstimate, cellFont.horizontalAdvance(ToQString(widest))) +
                              cellMargin);
    }
    setColumnWidth(c, width);
  }
}

// The width is the viewport's width, which leaves out the frame and the scroll bars.
int TStringGrid::ClientWidth() const { return viewport()->width(); }

}  // namespace telk
