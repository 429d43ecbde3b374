#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace telk {

// Everything the windows ask of the user in a modal dialog. The program answers through
// Qt's dialogs; tests answer from a script, without a modal loop.
class TUserDialogs {
 public:
  virtual ~TUserDialogs() = default;

  // The chosen path, or an empty text when the user cancelled. `proposed` is the
  // remembered file (or folder) the dialog starts from.
  virtual QString OpenFileName(const QString& title, const QString& proposed) = 0;
  // Several files at once; none when the user cancelled. A dialog that picks one file at a
  // time answers with that one.
  virtual QStringList OpenFileNames(const QString& title, const QString& proposed) {
    const QString path = OpenFileName(title, proposed);
    return path.isEmpty() ? QStringList() : QStringList{path};
  }
  virtual QString SaveFileName(const QString& title, const QString& proposed) = 0;

  // A message with an OK button.
  virtual void Message(const QString& text, const QString& caption) = 0;

  // A question with OK and Cancel; true for OK.
  virtual bool Confirm(const QString& text, const QString& caption) = 0;

  // One of the items, picked from a list: its index, or -1 when the user cancelled.
  virtual int ChooseItem(const QString& title, const QString& text, const QStringList& items) = 0;

  // A question with Да, Нет and Отмена.
  enum class TAnswer { Yes, No, Cancel };
  virtual TAnswer YesNoCancel(const QString& text, const QString& caption) = 0;

  // A line of text the user types, starting from `proposed`; none when the user cancelled.
  virtual std::optional<QString> AskText(const QString& title, const QString& label,
                                         const QString& proposed) = 0;
};

// Qt's own dialogs, parented to the given window. They set no filter and no default
// extension.
class TQtDialogs final : public TUserDialogs {
 public:
  explicit TQtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  QString OpenFileName(const QString& title, const QString& proposed) override;
  QStringList OpenFileNames(const QString& title, const QString& proposed) override;
  QString SaveFileName(const QString& title, const QString& proposed) override;
  void Message(const QString& text, const QString& caption) override;
  bool Confirm(const QString& text, const QString& caption) override;
  int ChooseItem(const QString& title, const QString& text, const QStringList& items) override;
  TAnswer YesNoCancel(const QString& text, const QString& caption) override;
  std::optional<QString> AskText(const QString& title, const QString& label,
                                 const QString& proposed) override;

 private:
  QWidget* parent_;
};

}  // namespace telk
