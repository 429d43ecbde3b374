#include "ui/Unit2.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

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
  Memo1->setPlainText(QStringList{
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
  }
                          .join('\n'));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

}  // namespace telk
