/*
 * Holds a table as text header rows over float value columns, with text edits overriding single
 * data cells. The value columns are shared between tables through a shared pointer, and each table
 * shows only its first dataRows_ rows of them. OwnValues copies the columns before a write when
 * they are shared. GrowableValues appends in place when the columns end exactly at this table's
 * rows, and TakeNewRows lets a sharer adopt rows another table added.
 */
#include "table/datatable.h"

#include <algorithm>
#include <cmath>

#include "shell/numbertext.h"

namespace telk {

// The width is that of the widest header row, and shorter rows are padded with empty texts. The
// values start with that many columns and no rows.
TDataTable::TDataTable(TTableRows header, char decimalSeparator)
    : header_(std::move(header)), separator_(decimalSeparator) {
  for (const auto& row : header_) columns_ = std::max(columns_, row.size());
  for (auto& row : header_) row.resize(columns_);
  values_ = std::make_shared<TValueColumns>(columns_, 0);
}

// A table with no header and a fixed width, ready for rows.
TDataTable TDataTable::OfWidth(size_t columns, char decimalSeparator) {
  TDataTable table(TTableRows{}, decimalSeparator);
  table.columns_ = columns;
  table.values_ = std::make_shared<TValueColumns>(columns, 0);
  return table;
}

// headerRows is clamped to the rows given. The width is the widest of all header and data rows.
TDataTable TDataTable::FromTexts(const TTableRows& rows, size_t headerRows, char sep) {
  headerRows = std::min(headerRows, rows.size());
  TDataTable table(TTableRows(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(headerRows)),
                   sep);
  for (size_t r = headerRows; r < rows.size(); ++r) {
    table.columns_ = std::max(table.columns_, rows[r].size());
  }
  for (auto& row : table.header_) row.resize(table.columns_);
  TValueColumns& values = table.OwnValues();
  values = TValueColumns(table.columns_, rows.size() - headerRows);
  std::string shown;
  for (size_t r = headerRows; r < rows.size(); ++r) {
    const size_t d = r - headerRows;
    for (size_t c = 0; c < table.columns_; ++c) {
      // A cell missing from a short row reads as empty text.
      const std::string text = c < rows[r].size() ? rows[r][c] : std::string();
      // Only a text that the value gives back exactly is kept as the value.
      const std::optional<float> value = ParseReal32(text, sep);
      shown.clear();
      if (value) AppendReal(shown, *value, sep);
      // A text like "abc" leaves NaN in the column and is kept as an edit. A number whose printed
      // form differs from its text is kept as an edit too, so the table shows what was given.
      if (value && shown == text) {
        values.MutableColumn(c)[d] = *value;
      } else {
        values.MutableColumn(c)[d] = NAN;
        table.edits_[{d, c}] = text;
      }
    }
  }
  table.dataRows_ = rows.size() - headerRows;
  return table;
}

// Header rows come first, then data rows. An edit wins over the value, and a cell out of range
// appends nothing.
void TDataTable::AppendCell(std::string& out, size_t column, size_t row) const {
  if (column >= columns_) return;
  if (row < header_.size()) {
    out += header_[row][column];
    return;
  }
  const size_t d = row - header_.size();
  if (d >= dataRows_) return;
  if (const std::string* edited = EditedText(column, d)) {
    out += *edited;
    return;
  }
  if (const float* value = ValueAt(column, d)) AppendReal(out, *value, separator_);
}

// Header cells and cells out of range are left alone. An edit is keyed by its data row and column,
// and the value under it is kept.
void TDataTable::SetCell(size_t column, size_t row, std::string text) {
  if (column >= columns_ || row < header_.size() || row >= RowCount()) return;
  edits_[{row - header_.size(), column}] = std::move(text);
}

// Copies the columns before writing when another table shares them, so the other table keeps its
// own.
TValueColumns& TDataTable::OwnValues() {
  if (!values_) {
    values_ = std::make_shared<TValueColumns>(columns_, 0);
  } else if (values_.use_count() > 1) {
    values_ = std::make_shared<TValueColumns>(*values_);
  }
  return *values_;
}

// A table of no width takes it from its first row: 4 values give 5 columns, time first. A row of
// another width is dropped, and so is any row while the columns hold rows past this table's.
void TDataTable::AppendRow(float time, std::span<const float> values) {
  TValueColumns& columns = GrowableValues();
  if (columns_ == 0 && dataRows_ == 0) {
    columns_ = values.size() + 1;
    for (auto& row : header_) row.resize(columns_);
  }
  if (values.size() + 1 != columns_ || columns.Rows() != dataRows_) return;
  columns.AppendRow(time, values);
  ++dataRows_;
}

TValueColumns& TDataTable::GrowableValues() {
  // In-place growth is allowed only while the columns end exactly at this table's rows and width.
  // Sharers still show only their own dataRows_ rows.
  if (values_ && values_->Rows() == dataRows_ && values_->Columns() == columns_) return *values_;
  return OwnValues();
}

bool TDataTable::TakeNewRows(const TDataTable& source) {
  // Needs the very same columns object and more rows in the source. The rows are adopted by count,
  // with no copy.
  if (!values_ || values_ != source.values_ || source.dataRows_ <= dataRows_) return false;
  dataRows_ = source.dataRows_;
  return true;
}

void TDataTable::AppendRows(std::span<const float> rows) {
  // A table of no width or an empty span is left unchanged, and so are columns holding rows past
  // this table's. Afterwards the row count follows the columns.
  if (columns_ == 0 || rows.empty()) return;
  TValueColumns& columns = GrowableValues();
  if (columns.Rows() != dataRows_) return;
  columns.AppendRows(rows);
  dataRows_ = columns.Rows();
}

void TDataTable::Reserve(size_t dataRows) { GrowableValues().Reserve(dataRows); }

const std::string* TDataTable::EditedText(size_t column, size_t dataRow) const {
  if (edits_.empty()) return nullptr;
  const auto edited = edits_.find({dataRow, column});
  return edited == edits_.end() ? nullptr : &edited->second;
}

// Edits are ordered by row, then column, so the first edit at or after row first tells whether any
// lies in [first, last).
bool TDataTable::HasEditsInRows(size_t first, size_t last) const {
  const auto edit = edits_.lower_bound({first, 0});
  return edit != edits_.end() && edit->first.first < last;
}

// An edited cell is parsed from its text. A value that is NaN or infinite gives no number.
std::optional<double> TDataTable::Number(size_t column, size_t dataRow) const {
  if (const std::string* edited = EditedText(column, dataRow)) {
    return ParseReal(*edited, separator_);
  }
  const float* value = dataRow < dataRows_ ? ValueAt(column, dataRow) : nullptr;
  if (value == nullptr || !std::isfinite(*value)) return std::nullopt;
  return *value;
}

const float* TDataTable::ValueAt(size_t column, size_t dataRow) const {
  if (!values_ || column >= values_->Columns() || dataRow >= values_->Rows()) return nullptr;
  return &values_->Column(column)[dataRow];
}

std::span<const float> TDataTable::Values(size_t column) const {
  if (!values_ || column >= values_->Columns()) return {};
  const std::span<const float> values = values_->Column(column);
  // The span stops at this table's own rows.
  return values.first(std::min(values.size(), dataRows_));  // a sharer may have added rows
}

// Copies shared columns first; the span covers only this table's rows.
std::span<float> TDataTable::MutableValues(size_t column) {
  if (!values_ || column >= values_->Columns()) return {};
  TValueColumns& values = OwnValues();
  return {values.MutableColumn(column), std::min(values.Rows(), dataRows_)};
}

// A copy without header rows, at least one column wide and one row long, sharing the values when
// there are rows.
TDataTable TDataTable::DataRowsOnly() const {
  TDataTable table;
  table.separator_ = separator_;
  table.columns_ = std::max<size_t>(1, columns_);
  // Rows appended later show in the data table only, until the animation table takes them;
  // the one empty row of a table without rows stays empty.
  table.values_ = values_ && dataRows_ > 0 ? values_ : std::make_shared<TValueColumns>();
  table.edits_ = edits_;
  table.dataRows_ = std::max<size_t>(1, dataRows_);
  return table;
}

}  // namespace telk
