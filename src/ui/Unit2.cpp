/*
 * Builds the About window: a read-only text view holding the program's name, version, purpose and
 * contact lines, filling the window with no margins. It is its own top-level window, kept above
 * other windows and owned by the widget passed in. Its size is then grown, never shrunk, so that
 * the longest line and all the lines fit at the font's metrics.
 */
#include "ui/Unit2.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/programicon.h"

namespace telk {

TForm2::TForm2(QWidget* owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("About..."));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  setGeometry(627, 136, 426, 277);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  const QStringList lines = {
      QStringLiteral("Программа TELK"),
      QString(),
      QStringLiteral("TELK. Version 01.003 3.03.2004"),
      QStringLiteral("Предназначение - визуальное отображение процессов, "),
      QStringLiteral("рассчитываемых с применением кода Relap5/modх.x"),
      QString(),
      QStringLiteral("Разработчики TELK, команда проекта TELK"),
      QString(),
      QStringLiteral("telk@example.org"),
      QStringLiteral("telk-support@example.org"),
      QString(),
      QStringLiteral("Автор с радостью рассмотрит все ваши замечания, пожелания "),
      QStringLiteral("и предложения."),
      QStringLiteral(" "),
  };
  Memo1->setPlainText(lines.join('\n'));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);

  // Large enough that no line wraps and no scroll bar is needed, whatever the font.
  const QFontMetrics metrics(Memo1->font());
  int textWidth = 0;
  for (const QString& line : lines)
    textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
  // The frame and the document margin count on both sides, plus 8 spare pixels; for example, a
  // frame of 1 and a margin of 4 give 2·5+8 = 18.
  const int margins =
      2 * (Memo1->frameWidth() + static_cast<int>(Memo1->document()->documentMargin())) + 8;
  resize(std::max(width(), textWidth + margins),
         std::max(height(), static_cast<int>(lines.size()) * metrics.lineSpacing() + margins));
}

}  // namespace telk
