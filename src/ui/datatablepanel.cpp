/*
 * The data table banner: three buttons and a follow box above an editable grid of the document's
 * data table. A fill checks the request, takes the request panel's time window, asks for a plot
 * file and reads it in the background into a local table. It then emits DataTableMade for the main
 * window to store, and keeps the fill object in doc_.Follow. SyncFollowing ties the follow box and
 * doc_.Follow to a file watcher and a one-second timer; both call FollowFile, which emits
 * FollowedFileChanged. Saving writes the document's table in the background and keeps the new file
 * name only when the write succeeds.
 */
#include "ui/datatablepanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/datafill.h"
#include "document/document.h"
#include "reading/extraction.h"
#include "reading/notinfile.h"
#include "shell/numbertext.h"
#include "table/datatablefile.h"
#include "ui/backgroundtask.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/requestpageshared.h"
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {

using namespace requestpage;

TDataTablePanel::TDataTablePanel(TPageServices& services, TRequestPanel& request, QWidget* parent)
    : QWidget(parent), services_(services), doc_(services.Document()), request_(request) {
  setObjectName(QStringLiteral("DataTablePanel"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  BitBtn22 =
      Glyph("BitBtn22", QStringLiteral("Заполнить из \"Rstplt\""), QStyle::SP_BrowserReload, this);
  BitBtn24 =
      Glyph("BitBtn24", QStringLiteral("Сохранить  данные"), QStyle::SP_DialogSaveButton, this);
  BitBtn5 = Glyph("BitBtn5", QStringLiteral("Перенести данные в таблицу анимации модели TELK"),
                  QStyle::SP_MediaPlay, this);
  tools->addWidget(BitBtn22);
  CheckBoxFollow = Named<QCheckBox>("CheckBoxFollow", this);
  CheckBoxFollow->setText(QStringLiteral("Следить за файлом"));
  tools->addWidget(CheckBoxFollow);
  tools->addWidget(BitBtn24);
  tools->addWidget(BitBtn5);
  tools->addStretch(1);
  layout->addLayout(tools);
  StringGrid2 = Named<TStringGrid>("StringGrid2", this);
  StringGrid2->SetEditable(true);
  StringGrid2->SetVariableHints(true);
  StringGrid2->ShowTable(&doc_.DataTable, 2);
  layout->addWidget(StringGrid2, 1);
  connect(BitBtn22, &QToolButton::clicked, this, services_.Command([this] { BitBtn22Click(); }));
  // Toggling only re-syncs the watcher and the timer; nothing is followed until a fill has set
  // doc_.Follow.
  connect(CheckBoxFollow, &QCheckBox::toggled, this, [this] { SyncFollowing(); });
  // A watcher misses changes on network drives: a one-second look as well.
  followTimer_.setInterval(1000);
  // FollowFile checks the box and doc_.Follow again, so a tick or change notice that arrives after
  // following ended does nothing.
  connect(&followTimer_, &QTimer::timeout, this, services_.Command([this] { FollowFile(); }));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
          services_.Command([this] { FollowFile(); }));
  connect(BitBtn24, &QToolButton::clicked, this, services_.Command([this] { BitBtn24Click(); }));
  connect(BitBtn5, &QToolButton::clicked, this, services_.Command([this] { BitBtn5Click(); }));
}

void TDataTablePanel::FillFromResultFile() {
  TRequest& request = doc_.Request;
  // With no request items there is nothing to read, so the message comes before the time window or
  // a file is asked for.
  if (request.RequestItems.empty()) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  // A false return ends the fill before any file dialog opens.
  if (!request_.TakeTimeWindow()) return;

  // The reading stays with the table, for following the file as the calculation writes it.
  const QString path = AskPlotFile(services_);
  if (path.isEmpty()) return;
  // The fill owns the opened result file. It stays in a unique_ptr so a successful fill can move
  // it into doc_.Follow; every early return drops it.
  auto fill = std::make_unique<TFollowedFill>(ToStdString(path), request, LocaleDecimalSeparator());
  TResultFile& file = fill->File();
  if (!IsCalculation(file.Kind())) {  // a table of text names no variables to read
    ReportNoVariableList(services_, file,
                         QStringLiteral("Таблица данных оставлена без изменений."));
    return;
  }
  // The read goes into a local table, so a cancelled or failed read never touches the document's
  // table.
  TDataTable table;
  TExtractionResult result;
  const bool completed = RunInBackground(
      this, QStringLiteral("Чтение данных из файла результатов..."),
      [&](TTaskProgress& progress) { result = fill->Fill(table, progress.Told()); });
  if (!completed || !result.completed) return;  // cancelled: the table stays as it was
  // A calculation file in which no variable list was found gets its problems shown, then the same
  // "left unchanged" message as a text table.
  if (result.variableLists == 0) {
    ShowProblems(services_, file);
    ReportNoVariableList(services_, file,
                         QStringLiteral("Таблица данных оставлена без изменений."));
    return;
  }
  // Taken before the emit because the table is reset right after it, when DataRows would always be
  // 0.
  const bool noRows = table.DataRows() == 0;
  // The main window puts the table in the document and tells every view.
  emit DataTableMade(table);
  table = TDataTable();  // the document's table alone holds the values now
  ShowProblems(services_, file);
  // The fill replaces any earlier followed file only after a successful read. SyncFollowing then
  // watches the new path if the box is checked.
  doc_.Follow = std::move(fill);
  SyncFollowing();
  // No rows means the time window missed every record; otherwise the message lists the request's
  // variables the file lacked.
  if (noRows) {
    ReportEmptyWindow(path, result);
  } else {
    ReportNotInFile(path, result);
  }
}

void TDataTablePanel::ReportNotInFile(const QString& path, const TExtractionResult& result) {
  // Compares the request's items with result.itemFound; when all were found there is no message.
  const std::vector<std::string> missing = ItemsNotInFile(doc_.Request, result.itemFound);
  if (missing.empty()) return;
  // A long list is cut to its first ten names and the count; the rest are in the table.
  constexpr size_t kNamed = 10;
  // The ending depends on the count: one missing item gets "Её столбец - нули", several get "Их
  // столбцы - нули".
  services_.Dialogs().Message(ToQString(NotInFileText(ToStdString(path), missing, true, kNamed)) +
                                  (missing.size() == 1 ? QStringLiteral(". Её столбец - нули.")
                                                       : QStringLiteral(". Их столбцы - нули.")),
                              QStringLiteral("Внимание"));
}

void TDataTablePanel::SyncFollowing() {
  const bool on = CheckBoxFollow->isChecked() && doc_.Follow != nullptr;
  // Every watched path is dropped first, so at most one path, the current doc_.Follow file, is
  // ever watched.
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (on) {
    // When following is off the watcher has already been emptied, so only the timer needs
    // stopping.
    watcher_.addPath(ToQString(doc_.Follow->File().Path().string()));
    followTimer_.start();
  } else {
    followTimer_.stop();
  }
}

void TDataTablePanel::FollowFile() {
  if (CheckBoxFollow->isChecked() && doc_.Follow != nullptr) emit FollowedFileChanged();
}

// setChecked emits toggled only when the state changes, so a checked box goes through
// SyncFollowing, which stops the timer and empties the watcher.
void TDataTablePanel::StopFollowing() { CheckBoxFollow->setChecked(false); }

void TDataTablePanel::WatchFollowedFile() {
  // A watcher loses a file that was renamed over.
  if (doc_.Follow == nullptr || !CheckBoxFollow->isChecked()) return;
  // Re-added only when absent, because the watcher drops a file that was replaced and adding it
  // twice is not needed.
  const QString path = ToQString(doc_.Follow->File().Path().string());
  if (!watcher_.files().contains(path)) watcher_.addPath(path);
}

void TDataTablePanel::ShowDataTable() {
  StringGrid2->ShowTable(&doc_.DataTable, 2);
  // Columns are fitted after the new table is shown.
  StringGrid2->FitColumnsToContents();
}

void TDataTablePanel::ShowRowsAppended(int rows) { StringGrid2->RowsAppended(rows); }

void TDataTablePanel::ReportEmptyWindow(const QString& path, const TExtractionResult& result) {
  const char sep = LocaleDecimalSeparator();
  auto real = [sep](double value) { return ToQString(FormatReal(value, sep)); };
  const TRequest& request = doc_.Request;
  QString text;
  // Zero records means the file is empty. Otherwise the message gives the window and the file's
  // own time range, and says "со сдвигом" only when ShiftTime is nonzero. Example: a window from
  // 10 to 20 and 5 records timed 0 to 4 give "...Записей в файле ...: 5, время от 0 до 4."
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

void TDataTablePanel::CopyRowsToAnimationTable() { emit TransferToAnimationAsked(); }

void TDataTablePanel::SaveDataFile() {
  // A table with one data row or none counts as no data.
  if (doc_.DataTable.DataRows() <= 1) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  const QString path = services_.Dialogs().SaveFileName(
      QStringLiteral("Сохраняем в файл типа Strip"), ToQString(doc_.Files.DataFileName));
  // A cancelled dialog or a declined overwrite ends the save before anything is written.
  if (path.isEmpty() || !ConfirmWrite(services_, path)) return;
  // Long tables are written with progress and "Отмена"; a cancelled save keeps the old file.
  const TDataTable& table = doc_.DataTable;
  bool written = false;
  const bool completed =
      RunInBackground(this, QStringLiteral("Запись файла данных..."), [&](TTaskProgress& progress) {
        written = WriteDataFile(ToStdString(path), table, progress.Told());
      });
  // The name is kept only when the task completed and the write succeeded, so the next dialog
  // proposes the last file that was actually saved.
  if (!completed || !written) return;
  doc_.Files.DataFileName = ToStdString(path);
}

}  // namespace telk
