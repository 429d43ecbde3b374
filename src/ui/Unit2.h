#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace telk {

// The About window: the program's name, version and purpose. Closing it hides it.
class TForm2 final : public QWidget {
  Q_OBJECT
 public:
  explicit TForm2(QWidget* owner);

  QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace telk
