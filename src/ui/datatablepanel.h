#pragma once

#include <QFileSystemWatcher>
#include <QTimer>
#include <QWidget>

#include "table/datatable.h"

class QCheckBox;
class QToolButton;

namespace telk {

struct TExtractionResult;
class TPageServices;
struct TDocument;
class TRequestPanel;
class TStringGrid;

// The banner of the data table on the page "Запрос и RSTPLT": the fill from a restart-plot
// file (with the request panel's time window), following the file as it grows, saving the
// data file and the transfer to the animation table. The main window puts what it makes in
// the document and tells every view.
class TDataTablePanel final : public QWidget {
  Q_OBJECT
 public:
  TDataTablePanel(TPageServices& services, TRequestPanel& request, QWidget* parent);

  void FillFromResultFile();  // the data table, by the request, from a result file
  void SaveDataFile();
  void CopyRowsToAnimationTable();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void BitBtn22Click() { FillFromResultFile(); }  // "Заполнить из "Rstplt""
  void BitBtn24Click() { SaveDataFile(); }        // "Сохранить  данные"
  void BitBtn5Click() {
    CopyRowsToAnimationTable();
  }  // "Перенести данные в таблицу анимации модели TELK"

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

  QToolButton* BitBtn22 = nullptr;
  QCheckBox* CheckBoxFollow = nullptr;  // follow the plot file as it grows
  QToolButton* BitBtn24 = nullptr;
  QToolButton* BitBtn5 = nullptr;
  TStringGrid* StringGrid2 = nullptr;

 signals:
  // A data table read from a plot file, for the document to take.
  void DataTableMade(const TDataTable& table);
  // The followed plot file may have gained records: for the document to read them.
  void FollowedFileChanged();
  // "Перенести данные": the data table, for the document's animation table.
  void TransferToAnimationAsked();

 private:
  // Says why a fill gave no rows: how many records the file holds and their times.
  void ReportEmptyWindow(const QString& path, const TExtractionResult& result);
  // Names the request's variables the file does not hold, whose columns stay zeros.
  void ReportNotInFile(const QString& path, const TExtractionResult& result);
  // Watches the plot file while "Следить за файлом" is on and a fill has read it.
  void SyncFollowing();

  TPageServices& services_;
  TDocument& doc_;
  TRequestPanel& request_;
  QFileSystemWatcher watcher_;
  QTimer followTimer_;
};

}  // namespace telk
