#pragma once

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace telk {

class TForm1;
struct TDocument;

// The page "Сводка": the figures of merit of every column of the data table, from the
// document's numbers (the file is not read again), sortable by any field.
class TSummaryPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TSummaryPage(TForm1& main);

  // The data table changed (filled, grown by following): the figures again, now when the
  // page is shown, else when it is shown next.
  void DataTableChanged();
  void BitBtnSummarySaveClick();            // the figures as CSV
  void StringGridSummaryDblClick(int row);  // draws that variable's curve

  QTableWidget* StringGridSummary = nullptr;
  QPushButton* BitBtnSummarySave = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowFigures();

  TForm1& main_;
  TDocument& doc_;
  QString saveFile_;
  bool stale_ = true;  // the table changed since the figures were shown
};

}  // namespace telk
