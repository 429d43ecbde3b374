#include "ui/Unit3.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "deck/componenttable.h"
#include "ui/Unit1.h"
#include "ui/stringgrid.h"

namespace telk {
namespace {

template <typename Widget, typename... Args>
Widget* Named(const char* name, Args&&... args) {
  auto* widget = new Widget(std::forward<Args>(args)...);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

TForm3::TForm3(TForm1* main)
    : TToolWindow(main, QStringLiteral("Компоненты модели"), QSize(329, 640)), main_(main) {
  setObjectName(QStringLiteral("Form3"));
  move(0, 100);

  Label7 = Named<QLabel>("Label7", QStringLiteral("Компоненты с объемами"), this);
  StringGrid4 = Named<TStringGrid>("StringGrid4", this);
  Label11 = Named<QLabel>("Label11", QStringLiteral("Связь компонента"), this);
  ListBox2 = Named<QListWidget>("ListBox2", this);
  ListBox3 = Named<QListWidget>("ListBox3", this);
  Label10 = Named<QLabel>("Label10", QStringLiteral("Компоненты со связями"), this);
  StringGrid5 = Named<TStringGrid>("StringGrid5", this);
  Button3 = Named<QPushButton>("Button3", QStringLiteral("Компонента"), this);
  Button11 = Named<QPushButton>("Button11", QStringLiteral("Связи"), this);
  CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("Перевернутый"), this);
  CheckBox3 = Named<QCheckBox>("CheckBox3", QStringLiteral("Прекрепить"), this);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("к входу"), this), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("к выходу"), this), 0, 1);
  lists->addWidget(ListBox2, 1, 0);
  lists->addWidget(ListBox3, 1, 1);

  auto* buttons = new QGridLayout;
  buttons->addWidget(Button3, 0, 0);
  buttons->addWidget(CheckBox1, 0, 1);
  buttons->addWidget(CheckBox3, 0, 2);
  buttons->addWidget(Button11, 1, 0);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Label7);
  layout->addWidget(StringGrid4, 3);
  layout->addWidget(Label11);
  layout->addLayout(lists, 1);
  layout->addWidget(Label10);
  layout->addWidget(StringGrid5, 2);
  layout->addLayout(buttons);

  StringGrid4->hide();
  StringGrid5->hide();
  ListBox2->clear();
  ListBox3->clear();
}

void TForm3::ResetTables() {
  StringGrid4->SetRows({ComponentTableHeader(), {"", "", ""}}, 1);
  StringGrid5->SetRows(MakeJunctionTable({}), 1);
  ListBox2->clear();
  ListBox3->clear();
}

void TForm3::ShowDeckTables(TTableRows components, TTableRows junctions) {
  StringGrid4->SetRows(std::move(components), 1);
  StringGrid4->SetRow(1);
  StringGrid5->SetRows(std::move(junctions), 1);
  StringGrid4->show();
  StringGrid5->show();
  StringGrid4->SetColumnWidths(ComponentTableColumnWidths(StringGrid4->ClientWidth()));
  StringGrid5->SetColumnWidths(JunctionTableColumnWidths(StringGrid5->ClientWidth()));
}

}  // namespace telk
