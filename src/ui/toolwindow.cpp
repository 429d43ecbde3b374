/*
 * A Qt::Tool window owned by the main window, with the program's icon and font, whose close button
 * only minimises it.
 */
#include "ui/toolwindow.h"

#include <QCloseEvent>

#include "ui/programicon.h"

namespace telk {

TToolWindow::TToolWindow(QWidget* owner, const QString& caption, QSize clientSize)
    : QWidget(owner, Qt::Tool) {
  setWindowTitle(caption);
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  resize(clientSize);
}

void TToolWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the close keeps the window alive.
  event->ignore();
  showMinimized();
}

}  // namespace telk
