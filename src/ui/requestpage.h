#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "plotfile/catalogue.h"
#include "request/request.h"
#include "table/datatable.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace telk {

struct TExtractionResult;

class TPageServices;
struct TDocument;
class TStringGrid;
class TPlotFile;

// The page "Запрос и RSTPLT": the variable catalogue, the request, the data table and their
// files. The state lives in the main window; this page shows it and runs its commands.
class TRequestPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TRequestPage(TPageServices& services);

  // Catalogue.
  void BitBtn20Click();   // read the catalogue of a restart-plot file
  void ListBox11Click();  // select name
  void ListBox16Click();  // select code
  void Edit1Change();     // search
  // Keys in the variable box; the box gets the key as well.
  void Edit1KeyDown(int key, bool shift);

  // Request.
  void BitBtn1Click();    // one item per drawn volume of the schematic
  void BitBtn2Click();    // add the variable of Edit1
  void BitBtn3Click();    // remove the selected item
  void BitBtn26Click();   // remove all items
  void BitBtn4Click();    // move up
  void BitBtn19Click();   // move down
  void ListBox10Click();  // show the selected item's coefficients
  void BitBtn21Click();   // apply the coefficients
  void BitBtn23Click();   // save the request file
  void BitBtn11Click();   // open a request file

  // Data table.
  void BitBtn22Click();  // fill the data table from a restart-plot file
  void BitBtn24Click();  // save the data file
  void BitBtn5Click();   // copy the data rows into the animation table

  // Shows the request's items after it changed as a whole.
  void ShowRequest();
  // Writes the request's time window into the three time boxes.
  void ShowTimeWindow();

  QLabel* Label23 = nullptr;
  QToolButton* BitBtn20 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox11 = nullptr;
  QListWidget* ListBox16 = nullptr;
  QLineEdit* Edit16 = nullptr;
  QLineEdit* Edit17 = nullptr;

  QToolButton* BitBtn2 = nullptr;
  QToolButton* BitBtn3 = nullptr;
  QToolButton* BitBtn26 = nullptr;
  QToolButton* BitBtn4 = nullptr;
  QToolButton* BitBtn19 = nullptr;
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn23 = nullptr;
  QToolButton* BitBtn11 = nullptr;

  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QListWidget* ListBox10 = nullptr;
  QLineEdit* Edit14 = nullptr;
  QLineEdit* Edit15 = nullptr;
  QPushButton* BitBtn21 = nullptr;
  QLineEdit* Edit18 = nullptr;

  QToolButton* BitBtn22 = nullptr;
  QCheckBox* CheckBoxFollow = nullptr;  // follow the plot file as it grows
  QToolButton* BitBtn24 = nullptr;
  QToolButton* BitBtn5 = nullptr;
  TStringGrid* StringGrid2 = nullptr;

  // Shows the document's data table anew after it was replaced.
  void ShowDataTable();
  // Shows the rows the document's data table gained after its first `rows`.
  void ShowRowsAppended(int rows);
  // Asks for what the followed plot file gained (the watcher and the timer call it).
  void FollowFile();
  // Following stops (the file could not be read; one message, not one a second).
  void StopFollowing();
  // A followed file that was replaced (renamed over) is watched anew.
  void WatchFollowedFile();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // A data table read from a plot file, for the document to take.
  void DataTableMade(const TDataTable& table);
  // The followed plot file may have gained records: for the document to read them.
  void FollowedFileChanged();
  // "Перенести данные": the data table, for the document's animation table.
  void TransferToAnimationAsked();

 private:
  QWidget* CreateCatalogueColumn();
  QWidget* CreateRequestButtons();
  QWidget* CreateRequestColumn();
  QWidget* CreateDataColumn();

  // Asks for a restart-plot file and opens it; the path, or an empty text when the command
  // should stop.
  QString OpenPlotFile(TPlotFile& file);
  // Says that the file has no variable list, and what was left as it was.
  void ReportNoVariableList(const QString& path, const QString& kept);
  // Says why a fill gave no rows: how many records the file holds and their times.
  void ReportEmptyWindow(const QString& path, const TExtractionResult& result);
  // The selected request item, when the list and the request agree on it.
  std::optional<size_t> SelectedItem() const;
  void ShowCoefficients(size_t item);
  void RemoveItem(size_t item);
  void SelectSilently(QListWidget* list, int row);
  void FillCodes(const std::string& name);
  void ShowProblems(const TPlotFile& file);
  // The overwrite question and the "Прочти" note; false when the user declined.
  bool ConfirmWrite(const QString& path);

  // Watches the plot file while "Следить за файлом" is on and a fill has read it.
  void SyncFollowing();

  TPageServices& services_;
  TDocument& doc_;
  QFileSystemWatcher watcher_;
  QTimer followTimer_;
  bool selecting_ = false;  // set while the program itself moves a list's selection
};

}  // namespace telk
