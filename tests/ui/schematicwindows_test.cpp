/*
 * Drives the schematic windows Form3 and Form4 on a small deck written in init: pipes p1
 * (component 100, three volumes) and p2 (200, two volumes), junction 150 joining p1's outlet to
 * p2's inlet, and heat structure 11001 beside p1. Form3 lists components and their links and
 * builds series, either the whole plant at once or one component at a time; Form4 lists the built
 * series and arranges, saves, loads and deletes them. The series live in the document's
 * Schematic.Series, which the request panel turns into request items. Unscripted questions are
 * cancelled by the fixture's dialogs.
 */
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
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

class SchematicWindowsTest : public QObject {
  Q_OBJECT

 private:
  test::TWindowFixture program_;
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  TForm1* form1_ = nullptr;

  QString Path(const char* name) { return program_.Path(name); }

  // Returns the first row below the header whose first cell equals the number, or -1 when none
  // does.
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
    // Written fresh for each test and loaded by indta1Click, which takes its file name from the
    // scripted answer.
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

  void wholePlantInOneClick() {
    TForm3* form3 = form1_->Form3();
    TForm4* form4 = form1_->Form4();
    // With heat structures included the plant has three series; without, as in the next test, two.
    test::Click(form3->CheckBoxWithHeat);
    test::Click(form3->BitBtnWholePlant);
    // The counts in the window's status line; no box to click away.
    QCOMPARE(form3->LabelStatus->text(),
             QStringLiteral("Компонент: 2, теплоструктур: 1, соединительных линий: 0, "
                            "пересечений: 0."));
    QVERIFY(dialogs_.Messages().empty());
    // Components appear with their number in parentheses; the heat structure shows only its
    // number.
    QCOMPARE(Items(form4->ListBox5), (QStringList{"p1  (100)", "p2  (200)", "11001"}));
    // Junction 150 joins the outlet of p1 to the inlet of p2: the ends touch.
    const auto& series = form1_->Document.Schematic.Series;
    QCOMPARE(series[1]->StartX, series[0]->EndX);
    QCOMPARE(series[1]->StartY, series[0]->EndY);
    // The builder goes on as usual: the heat structure beside p1, then everything deleted.
    QCOMPARE(series[2]->AttachedTo, series[0].get());
    // Deletes every series.
    test::Click(form4->BitBtn15);
    QCOMPARE(form4->ListBox5->count(), 0);
  }

  // A second "Вся схема" asks first: Да replaces the picture, Нет puts the new plant beside
  // it, Отмена leaves it; warnings still come as a message.
  void wholePlantAgainReplacesOrGoesBeside() {
    TForm3* form3 = form1_->Form3();
    TForm4* form4 = form1_->Form4();
    const auto& series = form1_->Document.Schematic.Series;
    test::Click(form3->BitBtnWholePlant);
    // Without the heat check box only the two pipes are built.
    QCOMPARE(series.size(), size_t(2));
    // The plant's rightmost extent, used to check that a plant built beside it starts further
    // right.
    const double right = std::max(series[0]->StartX + series[0]->ExtentMaxX,
                                  series[1]->StartX + series[1]->ExtentMaxX);

    test::Click(form3->BitBtnWholePlant);  // no answer: Отмена
    // The question comes up because a picture already exists.
    QCOMPARE(dialogs_.asked.back().kind, QStringLiteral("yesnocancel"));
    QCOMPARE(dialogs_.asked.back().text, QStringLiteral("Заменить текущую схему?"));
    QCOMPARE(series.size(), size_t(2));

    dialogs_.yesNoCancelAnswers = {TUserDialogs::TAnswer::No};
    test::Click(form3->BitBtnWholePlant);
    QCOMPARE(series.size(), size_t(4));
    QCOMPARE(form4->ListBox5->count(), 4);
    // Each new series' left edge lies beyond the old plant's right edge.
    for (size_t i = 2; i < 4; ++i) QVERIFY(series[i]->StartX + series[i]->ExtentMinX > right);

    dialogs_.yesNoCancelAnswers = {TUserDialogs::TAnswer::Yes};
    test::Click(form3->BitBtnWholePlant);
    // Replacing starts again from x = 0 with only the two pipes.
    QCOMPARE(series.size(), size_t(2));
    QCOMPARE(test::Items(form4->ListBox5), (QStringList{"p1  (100)", "p2  (200)"}));
    QCOMPARE(series[0]->StartX, 0.0);
    QCOMPARE(dialogs_.Messages().size(), size_t(0));

    // To scale: p2's volumes as long as the deck says (2 m, rising 1 m).
    dialogs_.yesNoCancelAnswers = {TUserDialogs::TAnswer::Yes};
    test::Click(form3->CheckBoxToScale);
    test::Click(form3->BitBtnWholePlant);
    // Each 2 m volume rising 1 m has a horizontal run of sqrt(2² − 1²) = sqrt(3).
    QCOMPARE(std::abs(series[1]->Volumes[0].DX), std::sqrt(3.0));
  }

  void walkBuildArrangeSaveAndRequest() {
    TForm3* form3 = form1_->Form3();
    TForm4* form4 = form1_->Form4();

    // Walk from component 100 through its outlet to component 200.
    test::ClickCell(form3->StringGrid4, RowOf(form3->StringGrid4, "100"));
    // Component 100's links, each a component number and a second number after three spaces.
    QCOMPARE(Items(form3->ListBox3), (QStringList{"200   0", "11001   0"}));
    QCOMPARE(form3->Label11->text(), QStringLiteral("Связи компоненты № 100 ( p1 )"));
    test::ClickItem(form3->ListBox3, 0);
    // Choosing a link moves the component grid to that component, whose own links list p1.
    QCOMPARE(form3->StringGrid4->Cell(0, form3->StringGrid4->Row()), std::string("200"));
    QCOMPARE(Items(form3->ListBox2), (QStringList{"100   1"}));
    QCOMPARE(form3->StringGrid5->Row(), 1);  // junction 150

    // Build 200, then 100 flipped and attached to it.
    test::Click(form3->Button3);
    // p2 is built first so that p1 can be attached to it.
    test::ClickCell(form3->StringGrid4, RowOf(form3->StringGrid4, "100"));
    test::Click(form3->CheckBox1);
    test::Click(form3->CheckBox3);
    test::Click(form3->Button3);
    QCOMPARE(Items(form4->ListBox5), (QStringList{"p2  (200)", "p1  (100)"}));
    const TSeries& p1 = *form1_->Document.Schematic.Series[1];
    QCOMPARE(p1.AttachedTo, form1_->Document.Schematic.Series[0].get());
    // Flipped, p1 starts from its third volume.
    QCOMPARE(p1.Volumes.front().VolumeNumber, 3);
    QCOMPARE(p1.StartX, form1_->Document.Schematic.Series[0]->EndX);

    // The heat structure beside component 100; "Компонента" on a heat structure does nothing.
    test::ClickCell(form3->StringGrid5, 2);
    // Row 2 of the link grid is the heat structure; Button11 builds it with three entries, as many
    // as p1's volumes.
    test::Click(form3->Button11);
    QCOMPARE(form4->ListBox5->count(), 3);
    QCOMPARE(form1_->Document.Schematic.Series[2]->Volumes.size(), size_t(3));
    test::ClickCell(form3->StringGrid4, RowOf(form3->StringGrid4, "11001"));
    // Button3 adds nothing for a heat structure.
    test::Click(form3->Button3);
    QCOMPARE(form4->ListBox5->count(), 3);

    // Arrange the first series in the builder.
    test::ClickItem(form4->ListBox5, 0);
    QCOMPARE(form4->Edit11->text(), QStringLiteral("p2  (200)"));
    QCOMPARE(form4->ComboBox3->count(), 2);
    test::Key(form4->ComboBox3, Qt::Key_Down);
    QCOMPARE(form4->Edit20->text(), QStringLiteral("1"));
    test::Key(form4->UpDown1, Qt::Key_Up);
    test::Key(form4->UpDown1, Qt::Key_Up);
    test::Key(form4->UpDown3, Qt::Key_Down);
    for (int i = 0; i < 3; ++i) test::Key(form4->UpDown5, Qt::Key_Up);
    test::Type(form4->Edit9, "0.5");
    test::Type(form4->Edit10, "2.5");
    test::Type(form4->Edit12, "5");
    test::Type(form4->Edit13, "-1");
    // Button1 applies the edits to the selected series; the keys and texts above give grey
    // colours, rectangles, size 8, range 0.5 to 2.5 and start x 5.
    test::Click(form4->Button1);
    const TSeries& p2 = *form1_->Document.Schematic.Series[0];
    QCOMPARE(p2.ColourScale, TColourScale::Grey);
    QCOMPARE(p2.Shape, TShape::Rectangle);
    QCOMPARE(p2.Size, 8);
    QCOMPARE(p2.RangeMin, 0.5);
    QCOMPARE(p2.RangeMax, 2.5);
    QCOMPARE(p2.StartX, 5.0);
    test::Type(form4->Edit12, "abc");
    // A non-numeric start is refused with the same not-a-number message as on the request page.
    test::Click(form4->Button1);
    QCOMPARE(dialogs_.Messages().back().text,
             QStringLiteral("Э... видиш ли в чем дело, дружок... 'abc' не совсем число..."));

    // The attached series follows when the list is clicked again.
    test::ClickItem(form4->ListBox5, 1);
    // Selecting the attached p1 moves its start to p2's moved end, and its start edit is disabled
    // while attached.
    QCOMPARE(form1_->Document.Schematic.Series[1]->StartX, p2.EndX);
    QVERIFY(form4->CheckBox2->isChecked());
    QVERIFY(!form4->Edit12->isEnabled());

    // Save, delete everything, load: the same model.
    dialogs_.fileAnswers = {Path("schema.model")};
    // Saved, deleted and loaded again: names, order, the attachment and the size come back.
    test::Click(form4->BitBtn29);
    test::Click(form4->BitBtn15);
    QCOMPARE(form4->ListBox5->count(), 0);
    dialogs_.fileAnswers = {Path("schema.model")};
    test::Click(form4->BitBtn28);
    QCOMPARE(Items(form4->ListBox5), (QStringList{"p2  (200)", "p1  (100)", "11001"}));
    QCOMPARE(form1_->Document.Schematic.Series[1]->AttachedTo,
             form1_->Document.Schematic.Series[0].get());
    QCOMPARE(form1_->Document.Schematic.Series[0]->Size, 8);

    // One request item per drawn volume.
    test::Click(form1_->TabSheet4->RequestPanel->BitBtn1);
    // Two volumes of p2, three of p1 and three of the heat structure.
    QCOMPARE(form1_->Document.Request.RequestItems.size(), size_t(2 + 3 + 3));
    QCOMPARE(form1_->TabSheet4->RequestPanel->ListBox10->item(0)->text(),
             QStringLiteral("voidg 200010000"));
    QCOMPARE(form1_->TabSheet4->RequestPanel->ListBox10->item(5)->text(),
             QStringLiteral("httemp 100100101"));
    QCOMPARE(form1_->TabSheet4->RequestPanel->Edit4->text(), QStringLiteral("999999"));

    test::ClickItem(form4->ListBox5, 0);
    // Deleting the selected p2 leaves p1, now first, unattached.
    test::Click(form4->BitBtn10);
    QCOMPARE(form4->ListBox5->count(), 2);
    QCOMPARE(form1_->Document.Schematic.Series[0]->AttachedTo, nullptr);
  }
};

}  // namespace telk

QTEST_MAIN(telk::SchematicWindowsTest)
#include "schematicwindows_test.moc"
