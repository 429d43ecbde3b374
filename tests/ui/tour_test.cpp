// The README's tour walked as a new user walks it, on the shared heated channel and its run:
// the deck, the whole plant, its request, the data table filled from the run, the animated
// plant, a chart in engineering units with a curve of one's own, a profile. With
// TELK_TOUR_DIR set (scripts/tour-pictures.sh) each step's window is saved there as a picture.

#include <QApplication>
#include <QChart>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QValueAxis>
#include <cstdlib>
#include <filesystem>

#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/eventspage.h"
#include "ui/previewpage.h"
#include "ui/profilepage.h"
#include "ui/requestpage.h"
#include "ui/requestpanel.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

using namespace test;

class TourTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture program_;

  // The window as the user sees it now, kept when the tour's pictures are asked for.
  void Picture(const char* name) {
    QApplication::processEvents();
    const char* folder = std::getenv("TELK_TOUR_DIR");
    if (folder == nullptr || *folder == '\0') return;
    const QString path = QString::fromUtf8(folder) + '/' + QString::fromUtf8(name) + ".png";
    QVERIFY2(program_.form1->window()->grab().save(path), qPrintable(path));
  }
  void ShowPage(int index) {
    program_.form1->PageControl1->setCurrentIndex(index);
    QApplication::processEvents();
  }

 private slots:
  void init() {
    program_.Start();
    program_.form1->window()->resize(1200, 760);
  }
  void cleanup() { program_.Stop(); }

  void walkTheTour() {
    TForm1& form1 = *program_.form1;
    auto& dialogs = program_.dialogs;

    // The deck, the whole plant with its heat structure, the request of every drawn volume,
    // the data table filled from the run.
    ShowPage(2);
    if (!program_.LoadTheSharedChannelRun()) {
      QSKIP("the shared deck and restart-plot file are not here");
    }
    QCOMPARE(form1.Document.DataTable.DataRows(), size_t{2});
    QVERIFY(form1.TabSheet4->RequestPanel->ListBox10->count() > 50);
    QCOMPARE(form1.TabSheet4->RequestPanel->ListBox10->item(0)->toolTip(),
             QStringLiteral("объёмное паросодержание в объёме"));
    Picture("request");

    // The animated plant: the data handed to the animation, the last record shown.
    Click("BitBtn5");
    ShowPage(1);
    Click("Button4");  // Плэй
    Click("Button5");  // pause, then the last record by the slider
    Click("CheckBoxLabels");
    Slide(form1.TabSheet2->TrackBar1, form1.TabSheet2->TrackBar1->maximum());
    QVERIFY(form1.TabSheet2->Label1->text() != QStringLiteral("0.000"));
    Picture("plant");

    // The profile along the channel at the last record.
    ShowPage(5);
    auto* series = Find<QComboBox>("ComboBoxProfileSeries");
    series->setCurrentIndex(series->findText("channel  (555)"));
    Slide(Find<QSlider>("TrackBarProfileTime"), 1);
    QVERIFY(!form1.TabSheetProfiles->ChartProfile->chart()->series().isEmpty());
    Picture("profile");
    // A chart of the strip run (201 records over 100 s): the request of three variables
    // from its catalogue, the table filled from it; the fuel's centre and surface and the
    // liquid beside it as a set of curves, in engineering units; and a curve of one's own.
    ShowPage(2);
    Click("BitBtn26");
    const QString strip = QString::fromStdString(
        (std::filesystem::path(TELK_SHARED_DIR) / "stripf/lm_pwr_stripf.txt").string());
    dialogs.fileAnswers = {strip};
    Click("BitBtn20");
    for (const char* variable : {"httemp 555002501", "httemp 555002510", "tempf 555250000"}) {
      Type("Edit1", QString::fromLatin1(variable));
      Key(Find<QLineEdit>("Edit1"), Qt::Key_Return);
    }
    dialogs.fileAnswers = {strip};
    Click("BitBtn22");
    QCOMPARE(form1.Document.DataTable.DataRows(), size_t{201});
    ShowPage(3);
    TPreviewPage& preview = *form1.TabSheet5;
    Click("Button10");
    preview.ComboBoxUnits->setCurrentIndex(2);
    dialogs.textAnswers = {QStringLiteral("overheat = httemp 555002510 - tempf 555250000")};
    Click("BitBtnNewCurve");
    QCOMPARE(preview.ListBox14->item(preview.ListBox14->count() - 1)->text(),
             QStringLiteral("overheat"));
    ClickItem("ListBox14", 0);
    QListWidget* list = preview.ListBox14;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualItemRect(list->item(2)).center());
    Click("BitBtn35");  // the three as a set of curves
    QCOMPARE(preview.Curves().size(), size_t{3});
    QCOMPARE(preview.Curves().front().y.size(), size_t{201});
    Picture("chart");
  }

  // Another code's run the same way: the shared MELCOR run's control function and the flow
  // of the path it drives, picked from its catalogue by MELCOR's names, in the preview.
  void aMelcorRunInThePreview() {
    const auto melcor = std::filesystem::path(TELK_SHARED_DIR) / "melcor/sample.ptf";
    if (!std::filesystem::exists(melcor)) QSKIP("the shared MELCOR run is not here");
    TForm1& form1 = *program_.form1;
    auto& dialogs = program_.dialogs;
    ShowPage(2);
    dialogs.fileAnswers = {QString::fromStdString(melcor.string())};
    Click("BitBtn20");
    for (const char* variable : {"CFVALU.201", "FL-MFLOW.1.2"}) {
      Type("Edit1", QString::fromLatin1(variable));
      Key(Find<QLineEdit>("Edit1"), Qt::Key_Return);
    }
    dialogs.fileAnswers = {QString::fromStdString(melcor.string())};
    Click("BitBtn22");
    QCOMPARE(form1.Document.DataTable.DataRows(), size_t{203});
    ShowPage(3);
    TPreviewPage& preview = *form1.TabSheet5;
    Click("Button10");
    ClickItem("ListBox14", 0);
    QListWidget* list = preview.ListBox14;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      list->visualItemRect(list->item(1)).center());
    Click("BitBtn35");  // both as a set of curves
    QCOMPARE(preview.Curves().size(), size_t{2});
    QCOMPARE(preview.Curves().front().y.back(), 10.0);  // the ramp's end at 20 s
    Picture("chart-melcor");
  }

  // The request of the whole plant asks 102 variables (the void fraction of every volume, the
  // temperatures of its heat structure); the strip run records the channel's: 52 of them are
  // not in it (counted apart from the program, from the strip file's plotalf and plotnum
  // against the request's cards). The fill says which it lacks instead of showing their
  // columns as zeros without a word.
  void aFillNamesWhatTheFileLacks() {
    if (!program_.LoadTheSharedChannelRun()) QSKIP("the shared deck and run are not here");
    const std::filesystem::path strip =
        std::filesystem::path(TELK_SHARED_DIR) / "stripf/lm_pwr_stripf.txt";
    if (!std::filesystem::exists(strip)) QSKIP("the shared strip run is not here");
    auto& dialogs = program_.dialogs;
    QVERIFY(dialogs.Messages().empty());  // the restart-plot file holds every variable
    dialogs.fileAnswers = {QString::fromStdString(strip.string())};
    Click("BitBtn22");
    QCOMPARE(program_.form1->Document.DataTable.DataRows(), size_t{201});
    const std::vector<TScriptedDialogs::Asked> messages = dialogs.Messages();
    QCOMPARE(messages.size(), size_t{1});
    QCOMPARE(messages.front().title, QStringLiteral("Внимание"));
    const QString& text = messages.front().text;
    QVERIFY2(text.startsWith(QStringLiteral("Переменных нет в файле ") +
                             QString::fromStdString(strip.string()) +
                             QStringLiteral(" (52): voidg 100010000, ")),
             qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral(" и ещё 42. Их столбцы - нули.")), qPrintable(text));
  }

  // A larger plant the same way: the shared PWR deck, "Вся схема" with its heat structures,
  // the plant on its page.
  void wholePlantOfAPowerPlant() {
    const std::filesystem::path deck = std::filesystem::path(TELK_SHARED_DIR) / "decks/typpwr.i";
    if (!std::filesystem::exists(deck)) QSKIP("the shared PWR deck is not here");
    TForm1& form1 = *program_.form1;
    program_.dialogs.fileAnswers = {QString::fromStdString(deck.string())};
    Click("BitBtn16");
    Click("CheckBoxWithHeat");
    Click("BitBtnWholePlant");
    QCOMPARE(form1.Form3()->LabelStatus->text(),
             QStringLiteral("Компонент: 67, теплоструктур: 42, соединительных линий: 34, "
                            "пересечений: 0."));
    QVERIFY(program_.dialogs.Messages().empty());
    ShowPage(1);
    Click("CheckBoxLabels");
    Picture("plant-pwr");
  }
};

}  // namespace telk

QTEST_MAIN(telk::TourTest)
#include "tour_test.moc"
