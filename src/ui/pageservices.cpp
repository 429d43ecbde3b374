/*
 * Implements the services pages share: commands whose errors become message boxes, the file
 * proposed, asked for and confirmed before a save, and numbers read from edit boxes with a
 * complaint on failure. AskFileToSave builds on ProposedFile and ConfirmOverwrite; both number
 * parsers share one complaint.
 */
#include "ui/pageservices.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <exception>

#include "document/document.h"
#include "shell/numbertext.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {

// Only std::exception and its subclasses are caught; the box is titled with the application's
// name.
void TPageServices::RunCommand(const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& error) {
    dialogs_.Message(QString::fromUtf8(error.what()), QApplication::applicationName());
  }
}

std::function<void()> TPageServices::Command(std::function<void()> command) {
  // The slot keeps this, so it must not outlive these services.
  return [this, command = std::move(command)] { RunCommand(command); };
}

QString TPageServices::ProposedFile(const QString& last, const QString& name) const {
  if (!last.isEmpty()) return last;
  const QFileInfo data(ToQString(document_.Files.DataFileName));
  // A data file name that is a folder proposes inside it, no data file proposes the start
  // directory, otherwise the data file's own folder is used.
  const QDir folder = data.isDir() ? QDir(data.filePath())
                      : document_.Files.DataFileName.empty()
                          ? QDir(ToQString(document_.StartDirectory.string()))
                          : data.dir();
  return folder.filePath(name);
}

QString TPageServices::AskFileToSave(const QString& title, QString& last, const QString& name) {
  const QString path = dialogs_.SaveFileName(title, ProposedFile(last, name));
  if (path.isEmpty()) return {};
  // The path is remembered before the overwrite question, so a declined file is still proposed
  // next time.
  last = path;
  if (!ConfirmOverwrite(path)) return {};
  return path;
}

bool TPageServices::ConfirmOverwrite(const QString& path) {
  return !QFileInfo::exists(path) ||
         dialogs_.Confirm(QStringLiteral("Писать вместо?"),
                          QStringLiteral("Внимание! Фаил уже существует!"));
}

namespace {

void ComplainNotANumber(TUserDialogs& dialogs, const QLineEdit* box) {
  dialogs.Message(QStringLiteral("Э... видиш ли в чем дело, дружок... '") + box->text() +
                      QStringLiteral("' не совсем число..."),
                  QStringLiteral("Ошибка"));
}

}  // namespace

std::optional<double> TPageServices::ParseNumberOrComplain(const QLineEdit* box) {
  const auto value = ParseReal(ToStdString(box->text()), LocaleDecimalSeparator());
  if (!value) ComplainNotANumber(dialogs_, box);
  return value;
}

std::optional<float> TPageServices::ParseSingleOrComplain(const QLineEdit* box) {
  const auto value = ParseReal32(ToStdString(box->text()), LocaleDecimalSeparator());
  if (!value) ComplainNotANumber(dialogs_, box);
  return value;
}

}  // namespace telk
