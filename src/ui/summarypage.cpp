/*
 * Builds the summary page: a read-only, sortable QTableWidget with one row per value column of the
 * document's data table. The rows are filled from TTableFigures, which follows the table. A change
 * marks the page stale, and the figures are rebuilt at once when the page is visible, otherwise on
 * its next show. Each item keeps its table column in Qt::UserRole, so after sorting a double-click
 * still emits CurveWanted for the right column. Saving writes the grid, in its current order and
 * with its header, as CSV.
 */
#include "ui/summarypage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <limits>

#include "document/document.h"
#include "shell/csv.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// A cell shown as the figure's text and sorted by its number (texts without one last).
class TFigureItem final : public QTableWidgetItem {
 public:
  explicit TFigureItem(const std::string& text) : QTableWidgetItem(ToQString(text)) {
    // Numbers are parsed with '.' as the decimal point. A text that is not a number gets an
    // infinite key.
    const auto value = ParseReal(text, '.');
    key_ = value ? *value : std::numeric_limits<double>::infinity();
    numeric_ = value.has_value();
  }
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* figure = dynamic_cast<const TFigureItem*>(&other);
    // When one of the items is not a figure, or both texts lack a number, the texts are compared.
    // When only one text lacks a number, its infinite key sorts it after every number in ascending
    // order: "2.5" comes before "abc".
    if (figure == nullptr || (!numeric_ && !figure->numeric_)) {
      return QTableWidgetItem::operator<(other);
    }
    return key_ < figure->key_;
  }

 private:
  double key_ = 0;
  bool numeric_ = false;
};

// The data table's name of a value column ("p 555010000").
std::string VariableOf(const TDataTable& table, size_t column) {
  std::string name;
  // The non-empty header cells of the column are joined with single spaces, for example "p" and
  // "555010000".
  for (size_t row = 0; row < table.HeaderRows(); ++row) {
    const std::string cell = table.Cell(column, row);
    if (!cell.empty()) name += (name.empty() ? "" : " ") + cell;
  }
  return name;
}

}  // namespace

TSummaryPage::TSummaryPage(TPageServices& services)
    : services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("TabSheetSummary"));
  StringGridSummary = Named<QTableWidget>("StringGridSummary", this);
  StringGridSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGridSummary->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGridSummary->setSortingEnabled(true);
  StringGridSummary->verticalHeader()->hide();
  StringGridSummary->setToolTip(
      QStringLiteral("Щелчок по заголовку сортирует, двойной щелчок по строке рисует кривую"));
  BitBtnSummarySave = Named<QPushButton>("BitBtnSummarySave", QStringLiteral("Сохранить"), this);
  BitBtnSummarySave->setToolTip(QStringLiteral("Сохранить сводку в CSV"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(BitBtnSummarySave);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(StringGridSummary);

  connect(BitBtnSummarySave, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnSummarySaveClick(); }));
  // A double-click hands over the view row, which after sorting need not equal the figure index.
  connect(StringGridSummary, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    services_.RunCommand([this, row] { StringGridSummaryDblClick(row); });
  });
}

void TSummaryPage::DataTableReplaced() {
  // Clearing drops the figures kept for the old table before they are shown again.
  figures_.Clear();
  DataTableGrew();
}

void TSummaryPage::DataTableGrew() {
  stale_ = true;
  // A hidden page only stays stale; showEvent does the work when the page appears.
  if (isVisible()) ShowFigures();
}

void TSummaryPage::showEvent(QShowEvent*) {
  // Showing the page again without a change keeps the grid as it is.
  if (stale_) services_.RunCommand([this] { ShowFigures(); });
}

void TSummaryPage::ShowFigures() {
  stale_ = false;
  const TDataTable& table = doc_.DataTable;
  const std::vector<std::string> header = FigureHeader({}, false);
  figures_.Follow(table);
  const std::vector<std::optional<THistoryFigures>> figures = figures_.Figures();
  // With sorting on, QTableWidget moves a row as soon as an item lands in the sort column, so
  // later setItem calls for row k would go to another row.
  StringGridSummary->setSortingEnabled(false);  // rows go in as they are, then sort again
  StringGridSummary->clear();
  StringGridSummary->setColumnCount(static_cast<int>(header.size()));
  QStringList titles;
  for (const std::string& title : header) titles.append(ToQString(title));
  StringGridSummary->setHorizontalHeaderLabels(titles);
  StringGridSummary->setRowCount(static_cast<int>(figures.size()));
  for (size_t k = 0; k < figures.size(); ++k) {
    // Grid row k describes data table column k + 1, so table column 0 gets no row.
    const std::string variable = VariableOf(table, k + 1);
    std::vector<std::string> fields = {variable};
    // A column without figures shows only its name, and the rest of its row has no items.
    if (figures[k]) fields = FigureFields(variable, *figures[k], false);
    for (size_t f = 0; f < fields.size(); ++f) {
      auto* item = new TFigureItem(fields[f]);
      item->setData(Qt::UserRole, static_cast<int>(k + 1));  // the table's column
      StringGridSummary->setItem(static_cast<int>(k), static_cast<int>(f), item);
    }
  }
  StringGridSummary->setSortingEnabled(true);
  StringGridSummary->resizeColumnsToContents();
}

void TSummaryPage::SaveFiguresAsCsv() {
  // An empty grid is reported and no file is asked for.
  if (StringGridSummary->rowCount() == 0) {
    services_.Dialogs().Message(QStringLiteral("Данных нетути!!!"), QStringLiteral("Ошибка"));
    return;
  }
  const QString path =
      services_.AskFileToSave(QStringLiteral("Сохраняем сводку (CSV)"), saveFile_, "summary.csv");
  if (path.isEmpty()) return;
  TextLines lines;
  // Row -1 stands for the header line, so the header is written first, followed by the rows in
  // their current sorted order.
  for (int row = -1; row < StringGridSummary->rowCount(); ++row) {  // the header first
    std::string line;
    for (int column = 0; column < StringGridSummary->columnCount(); ++column) {
      if (column > 0) line += ',';
      // Cells without an item, such as those of a column without figures, are written as empty
      // fields.
      const QString text = row < 0 ? StringGridSummary->horizontalHeaderItem(column)->text()
                           : StringGridSummary->item(row, column) != nullptr
                               ? StringGridSummary->item(row, column)->text()
                               : QString();
      AppendCsvField(line, ToStdString(text));
    }
    lines.push_back(std::move(line));
  }
  WriteTextFile(ToStdString(path), lines);
}

void TSummaryPage::StringGridSummaryDblClick(int row) {
  // Only the first column's item is read; its UserRole holds the table column of the sorted row.
  const QTableWidgetItem* item = StringGridSummary->item(row, 0);
  if (item == nullptr) return;
  emit CurveWanted(item->data(Qt::UserRole).toInt());
}

}  // namespace telk
