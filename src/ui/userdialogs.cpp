/*
 * Implements the program's dialog interface with Qt's standard dialogs, each parented to parent_.
 * Every method turns the dialog's result into a plain value. A cancelled file choice gives an
 * empty name or list, ChooseItem gives -1, YesNoCancel gives Cancel, and AskText gives nullopt.
 */
#include "ui/userdialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace telk {

QString TQtDialogs::OpenFileName(const QString& title, const QString& proposed) {
  return QFileDialog::getOpenFileName(parent_, title, proposed);
}

QStringList TQtDialogs::OpenFileNames(const QString& title, const QString& proposed) {
  return QFileDialog::getOpenFileNames(parent_, title, proposed);
}

QString TQtDialogs::SaveFileName(const QString& title, const QString& proposed) {
  // The overwrite question is the program's own, asked after the choice.
  return QFileDialog::getSaveFileName(parent_, title, proposed, QString(), nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void TQtDialogs::Message(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, parent_);
  box.exec();
}

bool TQtDialogs::Confirm(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                  parent_);
  // Cancel is the default button, so pressing Enter does not confirm.
  box.setDefaultButton(QMessageBox::Cancel);
  return box.exec() == QMessageBox::Ok;
}

int TQtDialogs::ChooseItem(const QString& title, const QString& text, const QStringList& items) {
  bool ok = false;
  // The list cannot be edited and starts at its first item. The chosen text is mapped back to its
  // index, so among duplicate texts the first one's index is returned.
  const QString chosen = QInputDialog::getItem(parent_, title, text, items, 0, false, &ok);
  return ok ? static_cast<int>(items.indexOf(chosen)) : -1;
}

TUserDialogs::TAnswer TQtDialogs::YesNoCancel(const QString& text, const QString& caption) {
  QMessageBox box(QMessageBox::Question, caption, text,
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent_);
  box.setDefaultButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    // Any other result, such as closing the box, counts as Cancel.
    default:
      return TAnswer::Cancel;
  }
}

std::optional<QString> TQtDialogs::AskText(const QString& title, const QString& label,
                                           const QString& proposed) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(parent_, title, label, QLineEdit::Normal, proposed, &ok);
  // A cancel gives nullopt, while an accepted empty text is returned as an empty string, so the
  // two stay apart.
  if (!ok) return std::nullopt;
  return text;
}

}  // namespace telk
