/*
 * Holds what the request page's panels share: glyph buttons of one size, asking for a plot file,
 * reporting a missing variable list or a damaged file, and asking before a file is written.
 */
#include "ui/requestpageshared.h"

#include <QFileInfo>
#include <QToolButton>

#include "document/document.h"
#include "reading/resultfile.h"
#include "results/resultfiles.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/userdialogs.h"

namespace telk::requestpage {

QToolButton* Glyph(const char* name, const QString& hint, QStyle::StandardPixmap glyph,
                   QWidget* parent) {
  QToolButton* button = GlyphButton(name, hint, glyph, parent);
  button->setFixedSize(40, 40);
  return button;
}

QString AskPlotFile(TPageServices& services) {
  TDocument& doc = services.Document();
  const QString path = services.Dialogs().OpenFileName(
      QStringLiteral("Открываем файл Типа Inpup for Relap"), ToQString(doc.Files.PlotFileName));
  if (path.isEmpty()) return {};
  // The path is remembered before the existence check. A missing file then returns empty without a
  // message, as a cancelled dialog does.
  doc.Files.PlotFileName = ToStdString(path);
  if (!QFileInfo::exists(path)) return {};
  return path;
}

void ReportNoVariableList(TPageServices& services, const TResultFile& file, const QString& kept) {
  services.Dialogs().Message(ToQString(NoVariableListMessage(file)) + QStringLiteral(". ") + kept,
                             kError);
}

void ShowProblems(TPageServices& services, const TResultFile& file) {
  if (file.Problems().empty()) return;
  // One problem in a file ending inside a record is a warning. Any other problems are listed, at
  // most five, under the damage heading as an error.
  if (file.Problems().size() == 1 && file.EndsInsideRecord()) {  // a file still being written
    services.Dialogs().Message(ToQString(file.Problems().front()), QStringLiteral("Внимание"));
    return;
  }
  QString text = QStringLiteral("Файл повреждён, прочитано то, что удалось:");
  for (size_t i = 0; i < file.Problems().size() && i < 5; ++i) {
    text += '\n' + ToQString(file.Problems()[i]);
  }
  services.Dialogs().Message(text, kError);
}

bool ConfirmWrite(TPageServices& services, const QString& path) {
  // Whether the file exists is taken before the question, so the note afterwards can say
  // overwritten or newly created.
  const bool replacing = QFileInfo::exists(path);
  // Returns false only when the overwrite question is declined; otherwise the note is shown and
  // the write may go on.
  if (!services.ConfirmOverwrite(path)) return false;
  services.Dialogs().Message(
      replacing ? QStringLiteral("Файл ") + path + QStringLiteral(" будет перезаписан.")
                : QStringLiteral("Создаётся новый файл ") + path + '.',
      QStringLiteral("Прочти"));
  return true;
}

}  // namespace telk::requestpage
