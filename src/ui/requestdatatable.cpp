/*
 * Makes the data table from a plot file and keeps following that file. The command reads the
 * request's time window from the boxes, opens the file in a new fill object and fills a fresh
 * table on a background task. The table goes out through DataTableMade, and the fill object is
 * kept as doc_.Follow. While CheckBoxFollow is checked, a file watcher and a timer target
 * doc_.Follow's file, and FollowFile signals FollowedFileChanged. The document's table can also be
 * shown in StringGrid2 or written out as a strip file.
 */
#include "ui/requestpage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/datafill.h"
#include "document/document.h"
#include "plotfile/extraction.h"
#include "request/requestfile.h"
#include "schematic/modelrequest.h"
#include "shell/numbertext.h"
#include "table/datatablefile.h"
#include "ui/backgroundtask.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/requestpageshared.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {

using namespace requestpage;

// ---- Data table ------------------------------------------------------------------------

void TRequestPage::BitBtn22Click() {
  // With no requested variables there is nothing to extract, so an error is shown and nothing is
  // read.
  TRequest& request = doc_.Request;
  if (request.RequestItems.empty()) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  // The window as typed; a box that is not a number leaves its field at the fallback.
  const std::tuple<QLineEdit*, float*, float> window[] = {
      {Edit2, &request.StartTime, 0.0f},
      {Edit3, &request.ShiftTime, 0.0f},
      {Edit4, &request.EndTime, 999999.0f},
  };
  // The boxes are read in the order start, shift, end. At the first box that does not parse, its
  // field gets the fallback (0, 0 or 999999) and the command stops, while the fields before it
  // keep their new values.
  for (const auto& [box, field, fallback] : window) {
    const auto value = services_.ParseSingleOrComplain(box);
    if (!value) {
      *field = fallback;
      return;
    }
    *field = *value;
  }

  // The reading stays with the table, for following the file as the calculation writes it.
  auto fill = std::make_unique<TFollowedFill>(request, LocaleDecimalSeparator());
  // The plot file belongs to the fill object, which later becomes doc_.Follow, so the followed
  // file is this one.
  TPlotFile& file = fill->File();
  const QString path = OpenPlotFile(file);
  if (path.isEmpty()) return;
  TDataTable table;
  TExtractionResult result;
  const bool completed = RunInBackground(
      this, QStringLiteral("Чтение данных из RSTPLT..."), [&](TTaskProgress& progress) {
        result = fill->Fill(table, [&](int64_t position, int64_t size) {
          // Percent is position times 100 over size, and the size is raised to at least 1 so an
          // empty file cannot divide by zero. For example, 250 of 1000 gives 25. Returning false
          // asks the fill to stop.
          progress.percent = static_cast<int>(position * 100 / std::max<int64_t>(size, 1));
          return !progress.cancelled.load();
        });
      });
  // A cancelled task or an incomplete extraction leaves both the document's table and doc_.Follow
  // untouched.
  if (!completed || !result.completed) return;  // cancelled: the table stays as it was
  // No variable list in the file: the problems are shown first and the document's table is kept.
  if (result.variableLists == 0) {
    ShowProblems(file);
    ReportNoVariableList(path, QStringLiteral("Таблица данных оставлена без изменений."));
    return;
  }
  // Each value position the fill found is copied back to the document's request item with the same
  // index.
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    request.RequestItems[k].ValuePosition = fill->Request().RequestItems[k].ValuePosition;
  }
  // Whether the table is empty is taken before the table is handed over and reset.
  const bool noRows = table.DataRows() == 0;
  // The main window puts the table in the document and tells every view.
  emit DataTableMade(table);
  table = TDataTable();  // the document's table alone holds the values now
  ShowProblems(file);
  // The new fill replaces any file followed before, and SyncFollowing moves the watcher to it.
  doc_.Follow = std::move(fill);
  SyncFollowing();
  // A table without rows means either no records at all or none inside the time window;
  // ReportEmptyWindow tells which.
  if (noRows) ReportEmptyWindow(path, result);
}

void TRequestPage::SyncFollowing() {
  // Following is on only when it is checked and a fill exists. Every watched path is removed
  // first, so at most one file is watched.
  const bool on = CheckBoxFollow->isChecked() && doc_.Follow != nullptr;
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (on) {
    watcher_.addPath(ToQString(doc_.Follow->File().Path().string()));
    followTimer_.start();
  } else {
    followTimer_.stop();
  }
}

void TRequestPage::FollowFile() {
  // Signals only while following is still on, so a change that arrives after the box is cleared
  // does nothing.
  if (CheckBoxFollow->isChecked() && doc_.Follow != nullptr) emit FollowedFileChanged();
}

void TRequestPage::StopFollowing() { CheckBoxFollow->setChecked(false); }

void TRequestPage::WatchFollowedFile() {
  // A watcher loses a file that was renamed over.
  if (doc_.Follow == nullptr || !CheckBoxFollow->isChecked()) return;
  const QString path = ToQString(doc_.Follow->File().Path().string());
  // The path is added back only when missing, so repeated calls keep a single entry.
  if (!watcher_.files().contains(path)) watcher_.addPath(path);
}

void TRequestPage::ShowDataTable() {
  StringGrid2->ShowTable(&doc_.DataTable, 2);
  StringGrid2->FitColumnsToContents();
}

// Tells the grid only about the rows added at the end, instead of showing the whole table again.
void TRequestPage::ShowRowsAppended(int rows) { StringGrid2->RowsAppended(rows); }

void TRequestPage::ReportEmptyWindow(const QString& path, const TExtractionResult& result) {
  const char sep = LocaleDecimalSeparator();
  auto real = [sep](double value) { return ToQString(FormatReal(value, sep)); };
  const TRequest& request = doc_.Request;
  QString text;
  // With no records at all, the message says so. Otherwise it gives the window, the record count
  // and the first and last times, marked as shifted when the shift is not 0. For example: start 0,
  // end 100, 500 records from 200 to 300.
  if (result.records == 0) {
    text = QStringLiteral("В файле ") + path + QStringLiteral(" нет ни одной записи данных.");
  } else {
    text = QStringLiteral("Между временем старта ") + real(request.StartTime) +
           QStringLiteral(" и конечным временем ") + real(request.EndTime) +
           QStringLiteral(" нет ни одной записи. Записей в файле ") + path + QStringLiteral(": ") +
           QString::number(result.records) + QStringLiteral(", время") +
           (request.ShiftTime != 0 ? QStringLiteral(" со сдвигом") : QString()) +
           QStringLiteral(" от ") + real(result.firstTime) + QStringLiteral(" до ") +
           real(result.lastTime) + '.';
  }
  services_.Dialogs().Message(text, QStringLiteral("Внимание"));
}

void TRequestPage::BitBtn5Click() { emit TransferToAnimationAsked(); }

void TRequestPage::BitBtn24Click() {
  // A table with one data row or none is refused as having no data.
  if (doc_.DataTable.DataRows() <= 1) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  const QString path = services_.Dialogs().SaveFileName(
      QStringLiteral("Сохраняем в файл типа Strip"), ToQString(doc_.Files.DataFileName));
  // A cancelled dialog or a declined overwrite stops before anything is written.
  if (path.isEmpty() || !ConfirmWrite(path)) return;
  // Long tables are written with progress and "Отмена"; a cancelled save keeps the old file.
  const TDataTable& table = doc_.DataTable;
  bool written = false;
  const bool completed =
      RunInBackground(this, QStringLiteral("Запись файла данных..."), [&](TTaskProgress& progress) {
        written = WriteDataFile(ToStdString(path), table, [&](int percent) {
          progress.percent = percent;
          return !progress.cancelled.load();
        });
      });
  if (!completed || !written) return;
  // The data file name is remembered only after a completed and successful write.
  doc_.Files.DataFileName = ToStdString(path);
}

}  // namespace telk
