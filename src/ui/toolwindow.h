#pragma once

#include <QWidget>

namespace telk {

// A tool window of the main window: it stays beside it for the whole run, and closing it
// only minimises it.
class TToolWindow : public QWidget {
  Q_OBJECT
 public:
  TToolWindow(QWidget* owner, const QString& caption, QSize clientSize);

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace telk
