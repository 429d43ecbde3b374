// The whole job as a user does it, and what the user sees of the schematic and the program's
// end.

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QTimer>
#include <set>

#include "animation/view.h"
#include "paint/schematicpainter.h"
#include "ui/Unit1.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/eventspage.h"
#include "ui/previewpage.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

using namespace test;

namespace {

const std::filesystem::path kShared = TELK_SHARED_DIR;

// The colours of the picture other than its background.
std::set<QRgb> DrawnColours(const QImage& image) {
  std::set<QRgb> colours;
  const QRgb background = SchematicBackground().rgb();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y) | 0xff000000u;
      if (pixel != (background | 0xff000000u)) colours.insert(pixel);
    }
  }
  return colours;
}

}  // namespace

class WorkflowTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture program_;

  QString Shared(const char* path) { return QString::fromStdString((kShared / path).string()); }
  void PickComponent(const std::string& number) {
    auto* grid = Find<TStringGrid>("StringGrid4");
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (grid->Cell(0, r) == number) ClickCell(grid, r);
    }
  }
  QStringList Errors() const {
    QStringList errors;
    for (const auto& m : program_.dialogs.Messages()) errors.append(m.title + ": " + m.text);
    return errors;
  }

 private slots:
  void init() { program_.Start(); }
  void cleanup() { program_.Stop(); }

  // Deck, schematic, request, fill, transfer, play: the heated channel coloured by its
  // temperatures at the run's last record.
  void theChannelOfTheRealRunIsAnimated() {
    if (!std::filesystem::exists(kShared / "rstplt/lm_pwr_rstplt.bin"))
      QSKIP("the shared restart-plot files are not here");
    auto& dialogs = program_.dialogs;
    dialogs.fileAnswers = {Shared("decks/lm_pwr_channel_input.i")};
    Click("BitBtn16");
    PickComponent("555");
    Click("Button3");
    QCOMPARE(Items(Find<QListWidget>("ListBox5")), QStringList{"channel  (555)"});

    // Show the liquid temperature on the range the run covers.
    ClickItem("ListBox5", 0);
    auto* parameter = Find<QComboBox>("ComboBox6");
    parameter->setCurrentIndex(parameter->findText("tempf"));
    Type("Edit9", "566");
    Type("Edit10", "569.1");
    Click("Button1");

    Click("BitBtn1");
    auto* request = Find<QListWidget>("ListBox10");
    QCOMPARE(request->count(), 50);
    QCOMPARE(request->item(0)->text(), QStringLiteral("tempf 555010000"));
    Type("Edit2", "-1");
    dialogs.fileAnswers = {Shared("rstplt/lm_pwr_rstplt.bin")};
    Click("BitBtn22");
    QCOMPARE(Find<TStringGrid>("StringGrid2")->RowCount(), 2 + 2);
    Click("BitBtn5");
    QCOMPARE(Find<TStringGrid>("StringGrid1")->RowCount(), 2);

    Click("Button4");
    QTRY_COMPARE(Find<QLabel>("Label1")->text(), QStringLiteral("0.000"));
    Click("Button5");
    Slide(Find<QSlider>("TrackBar1"), 1000);  // the last record
    QCOMPARE(Find<QLabel>("Label1")->text(), QStringLiteral("0.001"));
    QCOMPARE(Errors(), QStringList());

    // The channel heats up along its length: its volumes take many colours of the scale.
    const std::set<QRgb> colours = DrawnColours(Find<TSchematicView>("PaintBox3")->Frame);
    QVERIFY2(colours.size() >= 10, qPrintable(QString::number(colours.size())));

    // The legend names the variable and its range.
    const auto legend = LegendEntries(program_.form1->Document.Schematic);
    QCOMPARE(legend.size(), size_t(1));
    QCOMPARE(legend[0].Name, std::string("tempf"));
    QCOMPARE(legend[0].Minimum, 566.0);
    QCOMPARE(legend[0].Maximum, 569.1);
    const QImage strip = Find<QWidget>("PaintBox7")->grab().toImage();
    QVERIFY(DrawnColours(strip).size() > 10);

    // The preview: the outlet temperature, and the same run added beside the table, which
    // lies on the table's curve and differs from it by nothing.
    Click("Button10");
    ClickItem("ListBox14", 49);
    dialogs.fileAnswers = {Shared("rstplt/lm_pwr_rstplt.bin")};
    Click("BitBtnRunAdd");
    const TPreviewPage& preview = *program_.form1->TabSheet5;
    QCOMPARE(preview.RunCurves().size(), size_t(1));
    const QList<QPointF> table = preview.Series[0]->points();
    QCOMPARE(table.size(), 2);
    QCOMPARE(preview.RunCurves()[0].series->points(), table);
    QCOMPARE(preview.RunCurves()[0].series->name(),
             QStringLiteral("tempf 555500000 (lm_pwr_rstplt.bin)"));
    Click("CheckBoxDifference");
    for (const QPointF& point : preview.RunCurves()[0].series->points()) QCOMPARE(point.y(), 0.0);
    QCOMPARE(Errors(), QStringList());
  }

  void aDeletedSeriesLeavesNothingOnTheSchematic() {
    WriteBytes(program_.dir->path() / "indta",
               "= two pipes\n1000000 p1 pipe\n1000001 3\n1000301 1.0 3\n1000701 0.0 3\n"
               "1500000 j sngljun\n1500101 100010000 200000000 0.1\n"
               "2000000 p2 pipe\n2000001 2\n2000301 2.0 2\n2000701 1.0 2\n.\n");
    program_.dialogs.fileAnswers = {program_.Path("indta")};
    Click("BitBtn16");
    auto* view = Find<TSchematicView>("PaintBox3");
    BringForward(view);
    PickComponent("200");
    Click("Button3");
    const QImage alone = view->Frame.copy();
    PickComponent("100");
    Click("Button3");
    QVERIFY(view->Frame != alone);

    ClickItem("ListBox5", 1);
    Click("BitBtn10");
    QCOMPARE(Items(Find<QListWidget>("ListBox5")), QStringList{"p2  (200)"});
    QVERIFY(view->Frame == alone);

    Click("BitBtn15");
    QVERIFY(DrawnColours(view->Frame).empty());
  }

  void closingTheMainWindowEndsTheProgram() {
    Find<QAction>("N6")->trigger();  // an About window stays open beside it
    QTimer::singleShot(0, program_.form1.get(), [this] { program_.form1->close(); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });  // the loop would not end
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!program_.form1->Form3()->isVisible());
    QVERIFY(!program_.form1->Form4()->isVisible());
    QVERIFY(std::filesystem::exists(program_.dir->path() / "vkt.cfg"));
  }
};

}  // namespace telk

QTEST_MAIN(telk::WorkflowTest)
#include "workflow_test.moc"
