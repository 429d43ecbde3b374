#pragma once

#include <QWidget>

#include "merit/figuretable.h"

class QPushButton;
class QTableWidget;

namespace telk {

class TPageServices;
struct TDocument;

// The page "Сводка": the figures of merit of every column of the data table, from the
// document's numbers (the file is not read again), sortable by any field.
class TSummaryPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TSummaryPage(TPageServices& services);

  // The data table was read anew, or gained rows (following a file): the figures again,
  // now when the page is shown, else when it is shown next; gained rows only add theirs.
  void DataTableReplaced();
  void DataTableGrew();
  void SaveFiguresAsCsv();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void BitBtnSummarySaveClick() { SaveFiguresAsCsv(); }  // "Сохранить"
  void StringGridSummaryDblClick(int row);               // draws that variable's curve

  QTableWidget* StringGridSummary = nullptr;
  QPushButton* BitBtnSummarySave = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 signals:
  // A double-click on a row: the preview should draw the data table's column.
  void CurveWanted(int column);

 private:
  void ShowFigures();

  TPageServices& services_;
  TDocument& doc_;
  TTableFigures figures_;
  QString saveFile_;
  bool stale_ = true;  // the table changed since the figures were shown
};

}  // namespace telk
