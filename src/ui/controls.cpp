#include "ui/controls.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <utility>

#include "ui/qtbridge.h"
#include "units/variabletable.h"

namespace telk {

namespace {

// Runs a command when a row of a view is picked. A mouse press moves the current row
// before it selects it, so a pick by the mouse runs when the press has been handled;
// a pick by the keys (or by the program) when the current row moves. A click on the row
// that was already current runs it as well.
class TPickWatcher final : public QObject {
 public:
  TPickWatcher(QAbstractItemView* view, std::function<void()> command, const bool* quiet)
      : QObject(view), command_(std::move(command)), quiet_(quiet) {
    view->viewport()->installEventFilter(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
              if ((quiet_ != nullptr && *quiet_) || !current.isValid()) return;
              if (previous.isValid() && previous.row() == current.row()) return;
              if (pressing_) {
                movedByPress_ = true;
              } else {
                command_();
              }
            });
    connect(view, &QAbstractItemView::pressed, this, [this] {
      pressing_ = false;
      ranOnPress_ = std::exchange(movedByPress_, false);
      if (ranOnPress_) command_();
    });
    connect(view, &QAbstractItemView::clicked, this, [this] {
      if (!std::exchange(ranOnPress_, false)) command_();
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      pressing_ = true;
      ranOnPress_ = movedByPress_ = false;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      pressing_ = false;
    }
    return false;
  }

 private:
  std::function<void()> command_;
  const bool* quiet_;
  bool pressing_ = false;      // a mouse press is being handled
  bool movedByPress_ = false;  // ... and it moved the current row
  bool ranOnPress_ = false;    // the press ran the command: its click does not
};

}  // namespace

void OnPick(QAbstractItemView* view, std::function<void()> command, const bool* quiet) {
  new TPickWatcher(view, std::move(command), quiet);
}

void ShowWholeText(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    edit->setToolTip(text);
    if (!edit->hasFocus()) edit->setCursorPosition(0);
  });
}

QFont FixedPitchFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (QFontInfo(font).fixedPitch()) return font;
  QStringList families = QFontDatabase::families();
  families.prepend(QStringLiteral("DejaVu Sans Mono"));
  for (const QString& family : families) {
    if (!QFontDatabase::isFixedPitch(family)) continue;
    QFont candidate = font;
    candidate.setFamily(family);
    if (QFontInfo(candidate).fixedPitch()) return candidate;
  }
  return font;
}

void AddVariableItem(QListWidget* list, const std::string& text, const std::string& name) {
  auto* item = new QListWidgetItem(ToQString(text), list);
  item->setToolTip(ToQString(VariableHint(name)));
}

}  // namespace telk
