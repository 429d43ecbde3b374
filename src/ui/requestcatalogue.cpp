/*
 * Handles the variable catalogue on the request page. A plot file is chosen, opened, and its
 * variable list read on a background task with progress and cancel, and the sorted names fill
 * ListBox11. Picking a name fills ListBox16 with that variable's codes and puts the name, and then
 * the code, into Edit1. Typing in Edit1 moves both lists to the first item not less than what was
 * typed, and the arrow keys step through them. Every change the program makes to a list's
 * selection runs under TProgramChange on selecting_, which marks it as not the user's.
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

// ---- Catalogue -------------------------------------------------------------------------

QString TRequestPage::OpenPlotFile(TPlotFile& file) {
  // The chosen path is stored as the document's plot file name before any check, so the next
  // dialog starts there even when the file turns out to be missing.
  const QString path = services_.Dialogs().OpenFileName(
      QStringLiteral("Открываем файл Типа Inpup for Relap"), ToQString(doc_.Files.PlotFileName));
  if (path.isEmpty()) return {};
  doc_.Files.PlotFileName = ToStdString(path);
  // A cancelled dialog or a missing file returns an empty path without a message; only a file that
  // exists but will not open is reported.
  if (!QFileInfo::exists(path)) return {};
  if (!file.Open(ToStdString(path))) {
    services_.Dialogs().Message(QStringLiteral("Файл ") + path + QStringLiteral(" не открывается!"),
                                kError);
    return {};
  }
  return path;
}

void TRequestPage::ReportNoVariableList(const QString& path, const QString& kept) {
  services_.Dialogs().Message(QStringLiteral("В файле ") + path +
                                  QStringLiteral(" нет перечня переменных RELAP5 (это не файл "
                                                 "RSTPLT?). ") +
                                  kept,
                              kError);
}

void TRequestPage::ShowProblems(const TPlotFile& file) {
  if (file.Problems().empty()) return;
  // A single problem in a file that ends inside a record is taken for a file still being written,
  // so it gets a warning instead of the damage report.
  if (file.Problems().size() == 1 && file.EndsInsideRecord()) {  // a file still being written
    services_.Dialogs().Message(ToQString(file.Problems().front()), QStringLiteral("Внимание"));
    return;
  }
  QString text = QStringLiteral("Файл повреждён, прочитано то, что удалось:");
  // At most the first five problems are listed; for example, eight problems give the heading and
  // five lines.
  for (size_t i = 0; i < file.Problems().size() && i < 5; ++i) {
    text += '\n' + ToQString(file.Problems()[i]);
  }
  services_.Dialogs().Message(text, kError);
}

void TRequestPage::BitBtn20Click() {
  TPlotFile file;
  const QString path = OpenPlotFile(file);
  if (path.isEmpty()) return;
  file.SetChunkSize(TPlotFile::kCatalogueChunk);
  std::optional<TCatalogue> catalogue;
  // The lambdas take catalogue, file and progress by reference, so the read writes straight into
  // them. If the task did not complete, nothing in the document changes.
  const bool completed = RunInBackground(
      this, QStringLiteral("Чтение перечня переменных..."),
      [&](TTaskProgress& progress) {
        // The read's percent goes into the shared progress, and the read checks the cancelled flag
        // set from the progress window's cancel.
        catalogue = ReadCatalogue(
            file, [&](int q) { progress.percent = q; }, [&] { return progress.cancelled.load(); });
      },
      [this](int percent) { ProgressBar1->setValue(percent); });
  if (!completed) return;
  ShowProblems(file);
  // A file without a variable list leaves the document's catalogue and ListBox11 as they were.
  if (!catalogue) {
    ReportNoVariableList(path, QStringLiteral("Перечень переменных оставлен без изменений."));
    return;
  }
  doc_.Catalogue = std::move(*catalogue);
  {
    // The clear and refill make ListBox11 emit selection changes, and the guard marks them as the
    // program's own.
    const TProgramChange change(selecting_);
    ListBox11->clear();
    for (const std::string& name : SortedNames(doc_.Catalogue)) {
      AddVariableItem(ListBox11, name, name);
    }
  }
}

void TRequestPage::SelectSilently(QListWidget* list, int row) {
  const TProgramChange change(selecting_);
  list->setCurrentRow(row);
}

void TRequestPage::FillCodes(const std::string& name) {
  const TProgramChange change(selecting_);
  ListBox16->clear();
  // Only the first catalogue entry with this name supplies codes. ListBox16 always ends with no
  // row picked, so a code has to be chosen afresh.
  for (const TRstpltData& entry : doc_.Catalogue) {
    if (entry.Name == name) {
      ListBox16->addItems(ToItems(SortedCodeTexts(entry.Codes)));
      break;
    }
  }
  ListBox16->setCurrentRow(-1);
}

void TRequestPage::ListBox11Click() {
  if (ListBox11->currentRow() < 0) return;
  Edit1->setText(ListBox11->currentItem()->text());
  FillCodes(ToStdString(Edit1->text()));
}

void TRequestPage::ListBox16Click() {
  if (ListBox11->currentRow() < 0) return;
  if (ListBox16->count() == 0) return;
  // If the variable has codes but none is picked, the first is picked silently, so Edit1 always
  // gets "name   code" with three spaces between.
  if (ListBox16->currentRow() < 0) SelectSilently(ListBox16, 0);
  Edit1->setText(ListBox11->currentItem()->text() + QStringLiteral("   ") +
                 ListBox16->currentItem()->text());
}

void TRequestPage::Edit1Change() {
  // SplitSearchText separates the typed name and code. Each list then moves silently to the first
  // item not less than its part, so the click handlers do not run and Edit1 is not rewritten while
  // the user types.
  const TSearchKey key = SplitSearchText(ToStdString(Edit1->text()));
  SelectSilently(ListBox11, FirstNotLess(ItemTexts(ListBox11), key.Name));
  SelectSilently(ListBox16, FirstNotLess(ItemTexts(ListBox16), key.Code));
}

void TRequestPage::Edit1KeyDown(int key, bool shift) {
  // With Shift held the keys move through the names; without it, through the codes.
  QListWidget* list = shift ? ListBox11 : ListBox16;
  const int row = list->currentRow();
  int target = -1;
  // Enter adds the variable, as the add button does.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    BitBtn2Click();
    return;
  } else if (key == Qt::Key_Up && row > 0) {
    target = row - 1;
  } else if (key == Qt::Key_Down && row < list->count() - 1) {
    target = row + 1;
  }
  // Up on the first row, Down on the last row, or any other key leaves the lists as they are.
  if (target < 0) return;
  // The row moves silently, and then the list's click handler runs itself, so Edit1 and, for
  // names, the code list follow the new row.
  SelectSilently(list, target);
  if (shift) {
    ListBox11Click();
  } else {
    ListBox16Click();
  }
}

bool TRequestPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    // The key is handled as one command through the page services. QWidget::eventFilter then
    // returns false, so the key still reaches Edit1 and typing edits its text.
    services_.RunCommand([&] { Edit1KeyDown(key->key(), shift); });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace telk
