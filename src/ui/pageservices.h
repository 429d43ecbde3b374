#pragma once

#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace telk {

struct TDocument;
class TUserDialogs;

// What every page of the main window asks of the program: the document, running a command
// so that its error reaches the user, the dialogs, the files proposed and remembered, the
// overwrite question and the number messages. The main window provides it; a page tells
// the others what it changed through its signals, which the main window connects.
class TPageServices {
 public:
  TPageServices(TDocument& document, TUserDialogs& dialogs)
      : document_(document), dialogs_(dialogs) {}

  TDocument& Document() { return document_; }
  TUserDialogs& Dialogs() { return dialogs_; }

  // Runs a command; an error that escapes it is shown in a message box and the program
  // carries on.
  void RunCommand(const std::function<void()>& command);
  // The command as a slot for a control's signal, run as RunCommand runs it.
  std::function<void()> Command(std::function<void()> command);

  // The file a save dialog of the program's own images and tables proposes: the one of
  // that kind saved last, or `name` in the folder of the data file.
  QString ProposedFile(const QString& last, const QString& name) const;
  // Asks before a file is replaced: false when it exists and the user declines.
  bool ConfirmOverwrite(const QString& path);
  // The file to save the program's own images and tables in: asked with the proposed name
  // (`last` of that kind, or `name` in the data's folder), remembered in `last`, and
  // confirmed when it exists. Empty when the user cancels or declines.
  QString AskFileToSave(const QString& title, QString& last, const QString& name);

  // The number in an edit box, read with the locale's separator; otherwise the
  // "не совсем число" message, and nothing. A value kept in single precision must fit it.
  std::optional<double> ParseNumberOrComplain(const QLineEdit* box);
  std::optional<float> ParseSingleOrComplain(const QLineEdit* box);

 private:
  TDocument& document_;
  TUserDialogs& dialogs_;
};

}  // namespace telk
