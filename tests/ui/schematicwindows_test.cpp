#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/requestpage.h"
#include "ui/stringgrid.h"
#include "windowfixture.h"

namespace telk {

class SchematicWindowsTest : public QObject {
  Q_OBJECT

 private:
  test::TWindowFixture program_;
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  TForm1* form1_ = nullptr;

  QString Path(const char* name) { return program_.Path(name); }

  int RowOf(TStringGrid* grid, const std::string& number) {
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (grid->Cell(0, r) == number) return r;
    }
    return -1;
  }

  QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
    return items;
  }

 private slots:
  void init() {
    program_.Start();
    form1_ = program_.form1.get();
    test::WriteBytes(program_.dir->path() / "indta",
                     "= two pipes\n"
                     "1000000 p1 pipe\n1000001 3\n1000301 1.0 3\n1000701 0.0 3\n"
                     "1500000 j sngljun\n1500101 100010000 200000000 0.1\n"
                     "2000000 p2 pipe\n2000001 2\n2000301 2.0 2\n2000701 1.0 2\n"
                     "11001000 3 4 2 0 0.1\n11001501 100010000 10000 1 0 1.0 3\n.\n");
    dialogs_.fileAnswers = {Path("indta")};
    form1_->indta1Click();
  }
  void cleanup() { program_.Stop(); }

  void walkBuildArrangeSaveAndRequest() {
    TForm3* form3 = form1_->Form3();
    TForm4* form4 = form1_->Form4();

    // Walk from component 100 through its outlet to component 200.
    form3->StringGrid4->SetRow(RowOf(form3->StringGrid4, "100"));
    form3->StringGrid4Click();
    QCOMPARE(Items(form3->ListBox3), (QStringList{"200   0", "11001   0"}));
    QCOMPARE(form3->Label11->text(), QStringLiteral("Связи компоненты № 100 ( p1 )"));
    form3->ListBox3->setCurrentRow(0);
    form3->ListBox3Click();
    QCOMPARE(form3->StringGrid4->Cell(0, form3->StringGrid4->Row()), std::string("200"));
    QCOMPARE(Items(form3->ListBox2), (QStringList{"100   1"}));
    QCOMPARE(form3->StringGrid5->Row(), 1);  // junction 150

    // Build 200, then 100 flipped and attached to it.
    form3->Button3Click();
    form3->StringGrid4->SetRow(RowOf(form3->StringGrid4, "100"));
    form3->CheckBox1->setChecked(true);
    form3->CheckBox3->setChecked(true);
    form3->Button3Click();
    QCOMPARE(Items(form4->ListBox5), (QStringList{"p2  (200)", "p1  (100)"}));
    const TSeries& p1 = *form1_->Schematic.Series[1];
    QCOMPARE(p1.AttachedTo, form1_->Schematic.Series[0].get());
    QCOMPARE(p1.Volumes.front().VolumeNumber, 3);
    QCOMPARE(p1.StartX, form1_->Schematic.Series[0]->EndX);

    // The heat structure beside component 100; "Компонента" on a heat structure does nothing.
    form3->StringGrid5->SetRow(2);
    form3->Button11Click();
    QCOMPARE(form4->ListBox5->count(), 3);
    QCOMPARE(form1_->Schematic.Series[2]->Volumes.size(), size_t(3));
    form3->StringGrid4->SetRow(RowOf(form3->StringGrid4, "11001"));
    form3->Button3Click();
    QCOMPARE(form4->ListBox5->count(), 3);

    // Arrange the first series in the builder.
    form4->ListBox5->setCurrentRow(0);
    form4->ListBox5Click();
    QCOMPARE(form4->Edit11->text(), QStringLiteral("p2  (200)"));
    QCOMPARE(form4->ComboBox3->count(), 2);
    form4->ComboBox3->setCurrentIndex(1);
    form4->ComboBox3Change();
    QCOMPARE(form4->Edit20->text(), QStringLiteral("1"));
    form4->UpDown1->setValue(3);
    form4->UpDown3->setValue(1);
    form4->UpDown5->setValue(8);
    form4->Edit9->setText("0.5");
    form4->Edit10->setText("2.5");
    form4->Edit12->setText("5");
    form4->Edit13->setText("-1");
    form4->Button1Click();
    const TSeries& p2 = *form1_->Schematic.Series[0];
    QCOMPARE(p2.ColourScale, 2);
    QCOMPARE(p2.Shape, 0);
    QCOMPARE(p2.Size, 8);
    QCOMPARE(p2.RangeMin, 0.5);
    QCOMPARE(p2.RangeMax, 2.5);
    QCOMPARE(p2.StartX, 5.0);
    form4->Edit12->setText("abc");
    form4->Button1Click();
    QCOMPARE(dialogs_.Messages().back().text,
             QStringLiteral("Э... видиш ли в чем дело, дружок... 'abc' не совсем число..."));

    // The attached series follows when the list is clicked again.
    form4->ListBox5->setCurrentRow(1);
    form4->ListBox5Click();
    QCOMPARE(form1_->Schematic.Series[1]->StartX, p2.EndX);
    QVERIFY(form4->CheckBox2->isChecked());
    QVERIFY(!form4->Edit12->isEnabled());

    // Save, delete everything, load: the same model.
    dialogs_.fileAnswers = {Path("schema.model")};
    form4->BitBtn29Click();
    form4->BitBtn15Click();
    QCOMPARE(form4->ListBox5->count(), 0);
    dialogs_.fileAnswers = {Path("schema.model")};
    form4->BitBtn28Click();
    QCOMPARE(Items(form4->ListBox5), (QStringList{"p2  (200)", "p1  (100)", "11001"}));
    QCOMPARE(form1_->Schematic.Series[1]->AttachedTo, form1_->Schematic.Series[0].get());
    QCOMPARE(form1_->Schematic.Series[0]->Size, 8);

    // One request item per drawn volume.
    form1_->TabSheet4->BitBtn1Click();
    QCOMPARE(form1_->Request.RequestItems.size(), size_t(2 + 3 + 3));
    QCOMPARE(form1_->TabSheet4->ListBox10->item(0)->text(), QStringLiteral("voidg 200010000"));
    QCOMPARE(form1_->TabSheet4->ListBox10->item(5)->text(), QStringLiteral("httemp 100100101"));
    QCOMPARE(form1_->TabSheet4->Edit4->text(), QStringLiteral("999999"));

    form4->ListBox5->setCurrentRow(0);
    form4->BitBtn10Click();
    QCOMPARE(form4->ListBox5->count(), 2);
    QCOMPARE(form1_->Schematic.Series[0]->AttachedTo, nullptr);
  }
};

}  // namespace telk

QTEST_MAIN(telk::SchematicWindowsTest)
#include "schematicwindows_test.moc"
