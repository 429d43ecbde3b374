// The page "Профили" driven as a user drives it, on the shared heated channel and its run.

#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSlider>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "profile/profile.h"
#include "shell/csv.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/textfile.h"
#include "tempdir.h"
#include "ui/Unit1.h"
#include "ui/previewpage.h"
#include "ui/profilepage.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

using namespace test;

namespace {

const std::filesystem::path kShared = TELK_SHARED_DIR;
constexpr double kRise = 0.07752;  // of each of the channel's volumes, from the deck

}  // namespace

class ProfilePageTest : public QObject {
  Q_OBJECT

 private:
  TWindowFixture program_;
  TProfilePage* page_ = nullptr;

  QString Shared(const char* path) { return QString::fromStdString((kShared / path).string()); }
  // The chart's line series by name.
  QLineSeries* Line(const QString& name) {
    for (QAbstractSeries* series : page_->ChartProfile->chart()->series()) {
      if (series->name() == name) return qobject_cast<QLineSeries*>(series);
    }
    return nullptr;
  }
  QStringList Names() {
    QStringList names;
    for (QAbstractSeries* series : page_->ChartProfile->chart()->series()) {
      names.append(series->name());
    }
    return names;
  }
  // The data table's value of the variable at data row `row`.
  double TableValue(const std::string& name, const std::string& code, size_t row) {
    const TDataTable& table = program_.form1->Document.DataTable;
    for (size_t c = 1; c < table.ColumnCount(); ++c) {
      if (table.Header()[0][c] == name && table.Header()[1][c] == code) {
        return table.Values(c)[row];
      }
    }
    return NAN;
  }
  QStringList Errors() const {
    QStringList errors;
    for (const auto& m : program_.dialogs.Messages()) errors.append(m.title + ": " + m.text);
    return errors;
  }

  bool LoadTheRun() { return program_.LoadTheSharedChannelRun(); }

 private slots:
  void init() {
    program_.Start();
    page_ = program_.form1->TabSheetProfiles;
  }
  void cleanup() { program_.Stop(); }

  void opensOnTheLongestSeriesOrThePickedOne() {
    if (!LoadTheRun()) QSKIP("the shared restart-plot files are not here");
    // The plant's series: one-volume ones (time-dependent volumes) and the channel of 50.
    const auto& series = program_.form1->Document.Schematic.Series;
    QVERIFY(series.size() > 1);
    QCOMPARE(series.front()->Volumes.size(), size_t(1));
    auto* box = Find<QComboBox>("ComboBoxProfileSeries");
    BringForward(box);
    size_t longest = 0;
    for (size_t k = 1; k < series.size(); ++k) {
      if (series[k]->Volumes.size() > series[longest]->Volumes.size()) longest = k;
    }
    QCOMPARE(box->currentIndex(), static_cast<int>(longest));
    QCOMPARE(series[longest]->Volumes.size(), size_t(50));
  }

  // A TRACE run without a deck: the XTV file chosen as the calculation gives the plant
  // ("Вся схема"), the request from it and the fill; the profiles page shows the pipe's cells
  // at the heights the file's faces and gravity cosines give.
  void anXtvFileWithoutADeck() {
    const auto xtv = kShared / "xtv" / "test_input.xtv";
    if (!std::filesystem::exists(xtv)) QSKIP("the shared XTV file is not here");
    auto& dialogs = program_.dialogs;
    dialogs.fileAnswers = {Shared("xtv/test_input.xtv")};
    Click("BitBtn20");  // the catalogue: the file is the calculation now
    Click("BitBtnWholePlant");
    QVERIFY2(Errors().isEmpty(), qPrintable(Errors().join("; ")));
    const auto& series = program_.form1->Document.Schematic.Series;
    QCOMPARE(series.size(), size_t(5));
    QCOMPARE(series[0]->Name, std::string("pipe  (10)"));
    Click("BitBtn1");  // the request from the plant
    Type("Edit2", "-1");
    dialogs.fileAnswers = {Shared("xtv/test_input.xtv")};
    Click("BitBtn22");
    QVERIFY2(Errors().isEmpty(), qPrintable(Errors().join("; ")));
    QCOMPARE(program_.form1->Document.DataTable.DataRows(), size_t(2));

    auto* box = Find<QComboBox>("ComboBoxProfileSeries");
    BringForward(box);
    box->setCurrentIndex(box->findText("pipe  (10)"));
    QCOMPARE(Find<QComboBox>("ComboBoxProfileParam")->currentText(), QStringLiteral("alpn"));
    QLineSeries* now = Line("alpn t=0");
    QVERIFY2(now != nullptr, qPrintable(Names().join(", ")));
    QCOMPARE(now->count(), 6);
    for (int k = 0; k < 6; ++k) {
      QVERIFY(std::abs(now->at(k).x() - 0.16 / 6 * (k + 0.5)) < 1e-7);
      QCOMPARE(now->at(k).y(), TableValue("alpn-10A0" + std::to_string(k + 1), "", 0));
    }
    QCOMPARE(now->at(5).y(), 1.0);  // steam at the top

    // The preview names the file's own variable on its value axis, in any unit system.
    auto* preview = program_.form1->TabSheet5;
    BringForward(preview->Button10);
    Click("Button10");
    test::ClickItem(preview->ListBox14, 0);
    const auto axisTitle = [&] {
      return preview->Chart1->chart()->axes(Qt::Vertical).front()->titleText();
    };
    QCOMPARE(axisTitle(), QStringLiteral("Gas volume fraction"));
    preview->ComboBoxUnits->setCurrentIndex(2);  // инженерные
    QCOMPARE(axisTitle(), QStringLiteral("Gas volume fraction"));
    preview->ComboBoxUnits->setCurrentIndex(0);
  }

  void theChannelAndItsHeatStructureAlongTheirHeight() {
    if (!LoadTheRun()) QSKIP("the shared restart-plot files are not here");
    auto& dialogs = program_.dialogs;
    const TDataTable& table = program_.form1->Document.DataTable;
    QCOMPARE(table.DataRows(), size_t(2));
    const double last = table.Values(0)[1];

    // The channel: voidg at the first record, against the heights of the volumes' centres.
    auto* series = Find<QComboBox>("ComboBoxProfileSeries");
    BringForward(series);
    series->setCurrentIndex(series->findText("channel  (555)"));
    QCOMPARE(Find<QComboBox>("ComboBoxProfileParam")->currentText(), QStringLiteral("voidg"));
    QCOMPARE(Find<QComboBox>("ComboBoxProfileAxis")->currentText(), QStringLiteral("по высоте"));
    QLineSeries* now = Line("voidg t=0");
    QVERIFY2(now != nullptr, qPrintable(Names().join(", ")));
    QCOMPARE(now->count(), 50);
    for (int k = 0; k < 50; ++k) {
      QVERIFY(std::abs(now->at(k).x() - (k + 0.5) * kRise) < 1e-9);
      QCOMPARE(now->at(k).y(),
               TableValue("voidg", std::to_string(555 * 1000000 + (k + 1) * 10000), 0));
    }
    QVERIFY(Find<QLabel>("LabelProfileMissing")->text().isEmpty());

    // The last record by the slider; half-way by the time box, between the two records.
    Find<QPushButton>("BitBtnProfileRemember")->click();
    Slide(Find<QSlider>("TrackBarProfileTime"), 1);
    const QString lastTitle =
        QStringLiteral("voidg t=") + QString::fromStdString(ShortestSingleText(last));
    QVERIFY2(Line(lastTitle) != nullptr, qPrintable(Names().join(", ")));
    QCOMPARE(Line(lastTitle)->at(49).y(), TableValue("voidg", "555500000", 1));
    Click("BitBtnProfileRemember");
    const double half = last / 2;
    Type("EditProfileTime", QString::fromStdString(FormatReal(half, '.')));
    Key(Find<QLineEdit>("EditProfileTime"), Qt::Key_Return);
    const double typed = *ParseReal(FormatReal(half, '.'), '.');
    QLineSeries* middle =
        Line(QStringLiteral("voidg t=") + QString::fromStdString(FormatRealExact(typed, '.')));
    QVERIFY2(middle != nullptr, qPrintable(Names().join(", ")));
    for (const int k : {0, 25, 49}) {
      const std::string code = std::to_string(555 * 1000000 + (k + 1) * 10000);
      const double a = TableValue("voidg", code, 0), b = TableValue("voidg", code, 1);
      QVERIFY(std::abs(middle->at(k).y() - (a + (b - a) * typed / last)) <=
              1e-9 * std::abs(b) + 1e-15);
    }
    // Two remembered profiles and the current one stand on the chart.
    QVERIFY(Line("voidg t=0") != nullptr);
    QVERIFY(Line(lastTitle) != nullptr);

    // The read-out names the height and each curve's value there.
    const QRectF area = page_->ChartProfile->chart()->plotArea();
    QTest::mouseMove(page_->ChartProfile->viewport(), area.center().toPoint());
    QTRY_VERIFY(Find<QLabel>("LabelProfileReadout")->text().startsWith(QStringLiteral("Высота ")));
    QVERIFY(Find<QLabel>("LabelProfileReadout")->text().contains(QStringLiteral("voidg t=0: ")));

    // The curves as CSV: the height, then each curve.
    test::TempDir dir;
    dialogs.fileAnswers = {QString::fromStdString((dir / "profile.csv").string())};
    Click("BitBtnProfileSaveCurves");
    const TextLines lines = ReadTextFile(dir / "profile.csv");
    QCOMPARE(lines.size(), size_t(51));
    QVERIFY2(lines[0].starts_with("высота,voidg t=0,"), lines[0].c_str());
    QCOMPARE(SplitCsvLine(lines[50])[1], std::string("0"));

    // The same run added on the preview page stands on the table's profile.
    Click("BitBtnProfileForget");
    dialogs.fileAnswers = {Shared("rstplt/lm_pwr_rstplt.bin")};
    Click("BitBtnRunAdd");
    BringForward(page_);
    Slide(Find<QSlider>("TrackBarProfileTime"), 0);
    Slide(Find<QSlider>("TrackBarProfileTime"), 1);
    QLineSeries* run = Line("lm_pwr_rstplt.bin");
    QVERIFY2(run != nullptr, qPrintable(Names().join(", ")));
    QCOMPARE(run->points(), Line(lastTitle)->points());

    // Measurements as markers, at the time nearest the profile's.
    const std::filesystem::path measured = dir / "measured.csv";
    WriteTextFile(measured, {"height,0,0.001", "0.5,0.1,0.2", "1.5,0.3,0.4"});
    dialogs.fileAnswers = {QString::fromStdString(measured.string())};
    Click("BitBtnProfileMeasurements");
    bool found = false;
    for (QAbstractSeries* s : page_->ChartProfile->chart()->series()) {
      if (s->objectName() != "SeriesProfileMeasured") continue;
      const auto* scatter = qobject_cast<QScatterSeries*>(s);
      QCOMPARE(scatter->count(), 2);
      QCOMPARE(scatter->at(1), QPointF(1.5, 0.4));
      found = true;
    }
    QVERIFY(found);

    if (qEnvironmentVariableIsSet("TELK_SHOT"))
      QApplication::processEvents(), page_->window()->grab().save("/tmp/profile_channel.png");
    // The heat structure beside the channel: httemp at the channel's heights, its peak marked.
    series->setCurrentIndex(series->findText("12000"));
    QCOMPARE(Find<QComboBox>("ComboBoxProfileParam")->currentText(), QStringLiteral("httemp"));
    const QString peak = Find<QLabel>("LabelProfilePeak")->text();
    QVERIFY2(
        peak.startsWith(QStringLiteral("Максимум ")) && peak.contains(QStringLiteral("при высоте")),
        qPrintable(peak));
    QCOMPARE(Errors(), QStringList());
    if (qEnvironmentVariableIsSet("TELK_SHOT"))
      QApplication::processEvents(), page_->window()->grab().save("/tmp/profile_hs.png");
  }

  // "С анимацией": the profile stands at the time the animation shows, and a range of the
  // user's own holds.
  void followsTheAnimationAndKeepsAChosenScale() {
    if (!LoadTheRun()) QSKIP("the shared restart-plot files are not here");
    auto* series = Find<QComboBox>("ComboBoxProfileSeries");
    BringForward(series);
    series->setCurrentIndex(series->findText("channel  (555)"));
    Click("CheckBoxProfileAnimation");
    Click("BitBtn5");                         // the animation table from the data table
    Click("Button4");                         // play
    Click("Button5");                         // pause
    Slide(Find<QSlider>("TrackBar1"), 1000);  // the last record
    const double last = program_.form1->Document.DataTable.Values(0)[1];
    BringForward(page_);
    const QString title =
        QStringLiteral("voidg t=") + QString::fromStdString(ShortestSingleText(last));
    QVERIFY2(Line(title) != nullptr, qPrintable(Names().join(", ")));
    QCOMPARE(Find<QSlider>("TrackBarProfileTime")->value(), 1);

    Click("CheckBoxProfileAutoScale");
    Type("EditProfileMin", "-0.5");
    Type("EditProfileMax", "1");
    Key(Find<QLineEdit>("EditProfileMax"), Qt::Key_Return);
    Slide(Find<QSlider>("TrackBarProfileTime"), 0);
    auto* axis =
        qobject_cast<QValueAxis*>(page_->ChartProfile->chart()->axes(Qt::Vertical).front());
    QCOMPARE(axis->min(), -0.5);
    QCOMPARE(axis->max(), 1.0);
    // A range far from 1 is labelled in a power of ten the title names, and kept as given.
    Type("EditProfileMax", "2E7");
    Key(Find<QLineEdit>("EditProfileMax"), Qt::Key_Return);
    auto* labels = page_->ChartProfile->chart()->findChild<QCategoryAxis*>("AxisLabels");
    QVERIFY(labels != nullptr && labels->isVisible());
    QCOMPARE(labels->titleText(), QStringLiteral("voidg, 10⁶"));
    QCOMPARE(axis->max(), 2e7);
    QVERIFY(labels->categoriesLabels().contains(QStringLiteral("20")));
    Type("EditProfileMax", "1");
    Key(Find<QLineEdit>("EditProfileMax"), Qt::Key_Return);
    QCOMPARE(labels->titleText(), QStringLiteral("voidg"));
    // A range that is no range says so.
    Type("EditProfileMin", "2");
    Key(Find<QLineEdit>("EditProfileMin"), Qt::Key_Return);
    QCOMPARE(program_.dialogs.Messages().size(), size_t(1));
    QCOMPARE(axis->max(), 1.0);
  }
};

}  // namespace telk

QTEST_MAIN(telk::ProfilePageTest)
#include "profilepage_test.moc"
