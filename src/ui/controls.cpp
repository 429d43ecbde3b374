#include "ui/controls.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>
#include <memory>

namespace telk {

void OnPick(QAbstractItemView* view, QObject* context, std::function<void()> command,
            const bool* quiet) {
  // A mouse press moves the current row and is followed by a click on the same row: the
  // pick runs once, on the move. A click on the row that was already current runs it too.
  struct State {
    bool justMoved = false;
    bool clickFollowsMove = false;
  };
  auto state = std::make_shared<State>();
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, context,
                   [=](const QModelIndex& current, const QModelIndex& previous) {
                     if ((quiet != nullptr && *quiet) || !current.isValid()) return;
                     if (previous.isValid() && previous.row() == current.row()) return;
                     state->justMoved = true;
                     QTimer::singleShot(0, context, [state] { state->justMoved = false; });
                     command();
                   });
  QObject::connect(view, &QAbstractItemView::pressed, context,
                   [state] { state->clickFollowsMove = state->justMoved; });
  QObject::connect(view, &QAbstractItemView::clicked, context, [=] {
    const bool moved = state->clickFollowsMove;
    state->clickFollowsMove = false;
    if (!moved) command();
  });
}

void ShowWholeText(QLineEdit* edit) {
  QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
    edit->setToolTip(text);
    if (!edit->hasFocus()) edit->setCursorPosition(0);
  });
}

}  // namespace telk
