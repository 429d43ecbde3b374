#include <QApplication>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QTest>
#include <QValueAxis>
#include <cmath>

#include "plotfilebuilder.h"
#include "tempdir.h"
#include "ui/Unit1.h"
#include "ui/datatablepanel.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"
#include "ui/requestpage.h"
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

class PreviewPageTest : public QObject {
  Q_OBJECT

 private:
  test::TWindowFixture program_;
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  TForm1* form1_ = nullptr;
  TPreviewPage* page_ = nullptr;

  // A request of three items and its data table.
  void FillRequest(TTableRows table) {
    form1_->Document.Request.RequestItems = {MakeQueryItem("p", "1", 1, 0),
                                             MakeQueryItem("t", "2", 1, 0),
                                             MakeQueryItem("v", "3", 1, 0)};
    form1_->TabSheet4->RequestPanel->ShowRequest();
    test::ShowDataTable(*form1_, table);
  }

  QList<QPointF> Points(int series) { return page_->Series[static_cast<size_t>(series)]->points(); }

 private slots:
  void init() {
    program_.Start();
    form1_ = program_.form1.get();
    form1_->PageControl1->setCurrentIndex(3);
    page_ = form1_->TabSheet5;
    QApplication::processEvents();
  }
  void cleanup() { program_.Stop(); }

  void refreshAndDrawOneVariable() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0.5", "1", "2", "3"},
                 {"1", "4", "5", "6"}});
    // The read-outs say nothing until the mouse is over the chart.
    QCOMPARE(page_->Label60->text(), QString());
    QCOMPARE(page_->Label61->text(), QString());
    test::Click(page_->Button10);
    QCOMPARE(page_->ListBox14->count(), 3);
    QCOMPARE(page_->ListBox14->item(2)->text(), QStringLiteral("v 3"));

    test::ClickItem(page_->ListBox14, 2);
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 3}, {1, 6}}));
    QCOMPARE(page_->Series[0]->name(), QStringLiteral("v 3"));
    QCOMPARE(page_->Series[0]->color(), QColor(Qt::red));

    test::ClickItem(page_->ListBox14, 0);  // a second variable replaces the first curve
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 1}, {1, 4}}));
    for (int s = 1; s < 6; ++s) QVERIFY(Points(s).isEmpty());

    page_->Chart1ClickSeries(page_->Series[0]->name());
    QCOMPARE(dialogs_.Messages().back().title, QStringLiteral("Cool!!!"));
    QCOMPARE(dialogs_.Messages().back().text, QStringLiteral("p 1"));
  }

  // Each variable's hint says what it is and its unit; the value axis is titled with the
  // shown curves' quantity and unit, and says nothing of a variable the user scaled.
  void curvesExplainThemselves() {
    test::TempDir dir_;
    form1_->Document.Request.RequestItems = {MakeQueryItem("p", "1", 1, 0),
                                             MakeQueryItem("tempf", "2", 1, 0),
                                             MakeQueryItem("tempf", "3", 1, -273.15f)};
    form1_->TabSheet4->RequestPanel->ShowRequest();
    test::ShowDataTable(*form1_, {{"time", "p", "tempf", "tempf"},
                                  {"0", "1", "2", "3"},
                                  {"0.5", "1", "2", "3"},
                                  {"1", "4", "5", "6"}});
    QCOMPARE(form1_->TabSheet4->RequestPanel->ListBox10->item(1)->toolTip(),
             QStringLiteral("температура жидкости в объёме, K"));
    QCOMPARE(form1_->TabSheet4->DataTablePanel->StringGrid2->model()
                 ->headerData(1, Qt::Horizontal, Qt::ToolTipRole)
                 .toString(),
             QStringLiteral("p\n1\nдавление в объёме, Pa"));
    test::Click(page_->Button10);
    QCOMPARE(page_->ListBox14->item(0)->toolTip(), QStringLiteral("давление в объёме, Pa"));
    const auto axisTitle = [&] {
      return page_->Chart1->chart()->axes(Qt::Vertical).front()->titleText();
    };
    test::ClickItem(page_->ListBox14, 0);
    QCOMPARE(axisTitle(), QStringLiteral("Давление в объёме, Pa"));
    page_->ListBox14->item(1)->setSelected(true);
    test::Click(page_->BitBtn35);  // a set of p and tempf
    QCOMPARE(axisTitle(), QStringLiteral("Давление, Pa; температура, K"));
    test::ClickItem(page_->ListBox14, 2);  // shifted to degrees by the user: unit unknown
    QCOMPARE(axisTitle(), QString());

    // Another unit system: the curves and the axis in its units; the user's own coefficients
    // and a measurement file stay as they are.
    test::WriteBytes(dir_ / "meas.csv", "time,tempf 2\n0,20\n1,30\n");
    page_->ComboBoxUnits->setCurrentIndex(2);  // инженерные
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 3}, {1, 6}}));
    test::ClickItem(page_->ListBox14, 1);
    QCOMPARE(axisTitle(), QStringLiteral("Температура жидкости в объёме, °C"));
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 2 - 273.15}, {1, 5 - 273.15}}));
    dialogs_.fileAnswers = {QString::fromStdString((dir_ / "meas.csv").string())};
    test::Click("BitBtnRunAdd");
    QCOMPARE(page_->RunCurves().size(), size_t{1});
    QCOMPARE(page_->RunCurves().front().points.y, (std::vector<double>{20, 30}));
    page_->ComboBoxUnits->setCurrentIndex(1);  // британские
    QCOMPARE(axisTitle(), QStringLiteral("Температура жидкости в объёме, °F"));
    QCOMPARE(Points(0).back().y(), 5 * 1.8 - 459.67);
    page_->ComboBoxUnits->setCurrentIndex(0);
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 2}, {1, 5}}));
  }

  // "Новая кривая…" adds a column worked out from the table's columns: listed, drawn, and in
  // the data table the request page shows; a wrong expression names its place and changes
  // nothing.
  void aNewCurveFromAnExpression() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0", "1", "2", "3"},
                 {"1", "4", "5", "6"},
                 {"2", "9", "5", "6"}});
    test::Click(page_->Button10);
    dialogs_.textAnswers = {QStringLiteral("dp = ddt(p 1)")};
    test::Click("BitBtnNewCurve");
    QCOMPARE(page_->ListBox14->count(), 4);
    QCOMPARE(page_->ListBox14->item(3)->text(), QStringLiteral("dp"));
    QCOMPARE(Points(0), (QList<QPointF>{{0, 3}, {1, 4}, {2, 5}}));
    QCOMPARE(page_->Series[0]->name(), QStringLiteral("dp"));
    QCOMPARE(form1_->Document.DataTable.ColumnCount(), size_t{5});
    QCOMPARE(form1_->TabSheet4->DataTablePanel->StringGrid2->model()->columnCount(), 5);

    dialogs_.textAnswers = {QStringLiteral("twice = 2 * dp + t 2")};
    test::Click("BitBtnNewCurve");
    QCOMPARE(Points(0), (QList<QPointF>{{0, 8}, {1, 13}, {2, 15}}));

    dialogs_.textAnswers = {QStringLiteral("bad = p 1 + nosuch 2")};
    test::Click("BitBtnNewCurve");
    QVERIFY(dialogs_.Messages().back().text.contains(
        QStringLiteral("позиция 13: неизвестная переменная «nosuch 2»")));
    QCOMPARE(form1_->Document.DataTable.ColumnCount(), size_t{6});
    test::Click("BitBtnNewCurve");  // cancelled: nothing
    QCOMPARE(page_->ListBox14->count(), 5);
  }

  void timeThatGoesBackAndRoundTicks() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0", "10", "2", "3"},
                 {"2", "12", "5", "6"},
                 {"1", "11", "5", "6"},
                 {"3", "13", "5", "6"}});
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);
    QCOMPARE(Points(0), (QList<QPointF>{{0, 10}, {1, 11}, {2, 12}, {3, 13}}));
    const auto axes = page_->Chart1->chart()->axes();
    for (QAbstractAxis* axis : axes) {
      if (qobject_cast<QCategoryAxis*>(axis) != nullptr) continue;  // the labels beside it
      auto* values = qobject_cast<QValueAxis*>(axis);
      QCOMPARE(values->tickType(), QValueAxis::TicksDynamic);
      QCOMPARE(values->tickAnchor(), 0.0);
      const double step = values->tickInterval();
      const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
      QVERIFY2(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                   std::abs(mantissa - 5) < 1e-9,
               qPrintable(QString::number(step)));
    }
  }

  void aFlatCurveStandsInsideTheFrameAndTheTimeAxisSaysWhatItIs() {
    // A flat pressure (the inlet of a real pipe run) and one of 178…198 bar: "Авто масштаб"
    // fits the values with a margin, ends on round ticks, labels without needless digits.
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0", "198", "178", "5"},
                 {"1", "198", "198", "5"}});
    test::Click(page_->Button10);
    auto* axisY = qobject_cast<QValueAxis*>(page_->Chart1->chart()->axes(Qt::Vertical).front());
    auto* axisX = qobject_cast<QValueAxis*>(page_->Chart1->chart()->axes(Qt::Horizontal).front());
    QCOMPARE(axisX->titleText(), QStringLiteral("Время, s"));
    for (const int row : {0, 1}) {
      test::ClickItem(page_->ListBox14, row);
      test::Click("AutoScaleButton");
      const double flat = 198;
      QVERIFY2(axisY->min() < flat && flat < axisY->max(),
               qPrintable(QString("%1 … %2").arg(axisY->min()).arg(axisY->max())));
      const double step = axisY->tickInterval();
      QVERIFY(std::abs(axisY->min() / step - std::round(axisY->min() / step)) < 1e-9);
      QVERIFY(std::abs(axisY->max() / step - std::round(axisY->max() / step)) < 1e-9);
      QVERIFY2(axisY->max() - flat >= 0.01 * (axisY->max() - axisY->min()), "on the frame");
    }
    QCOMPARE(axisY->min(), 175.0);  // 178…198: 175…200 by 5
    QCOMPARE(axisY->max(), 200.0);
    // What the user reads beside the axis: its ticks by the one rule of every chart.
    auto* labels = page_->Chart1->chart()->findChild<QCategoryAxis*>(QStringLiteral("AxisLabels"));
    QVERIFY(labels != nullptr && labels->isVisible());
    QCOMPARE(labels->categoriesLabels(), (QStringList{"175", "180", "185", "190", "195", "200"}));
    QVERIFY(!axisY->labelsVisible());
  }

  void largeValuesAreLabelledInAPowerOfTen() {
    // A pressure in Pa: "14000000.0" on every tick told the user nothing; the axis shows
    // 13.9 … 14.6 and its title names 10⁶, while a click still reads the value in Pa.
    FillRequest({{"time", "p"}, {"0", "1"}, {"0", "1.4E7"}, {"1", "1.45E7"}, {"2", "1.42E7"}});
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);
    test::Click("AutoScaleButton");
    auto* axisY = qobject_cast<QValueAxis*>(page_->Chart1->chart()->axes(Qt::Vertical).front());
    auto* labels = page_->Chart1->chart()->findChild<QCategoryAxis*>(QStringLiteral("AxisLabels"));
    QVERIFY(labels != nullptr && labels->isVisible());
    QVERIFY(!axisY->labelsVisible());
    QVERIFY2(labels->titleText().contains(QStringLiteral("10⁶ Pa")),
             qPrintable(labels->titleText()));
    QCOMPARE(labels->categoriesLabels().front(), QStringLiteral("13.9"));
    QCOMPARE(labels->categoriesLabels().back(), QStringLiteral("14.6"));
    QCOMPARE(labels->endValue(QStringLiteral("14.0")), axisY->min() + axisY->tickInterval());
    QCOMPARE(Points(0).front(), QPointF(0, 1.4e7));  // the curve keeps its values
    // Back to small values: labelled as they are, the title without a power.
    FillRequest({{"time", "p"}, {"0", "1"}, {"0", "1"}, {"1", "2"}});
    test::ClickItem(page_->ListBox14, 0);
    QVERIFY(!labels->titleText().contains(QStringLiteral("10")));
    QVERIFY(labels->categoriesLabels().contains(QStringLiteral("1.0")));
  }

  void aTinyRangeAfterAWideOneAndBack() {
    // Ticks of one range never flood the next one (this once hung the window).
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0", "0", "1E20", "5"},
                 {"1", "3E-7", "1E20", "5"}});
    test::Click(page_->Button10);
    for (int row : {0, 1, 2, 0, 2, 1}) {
      test::ClickItem(page_->ListBox14, row);
      for (QAbstractAxis* axis : page_->Chart1->chart()->axes()) {
        if (auto* labels = qobject_cast<QCategoryAxis*>(axis)) {
          QVERIFY(labels->count() <= 9);
          continue;
        }
        auto* values = qobject_cast<QValueAxis*>(axis);
        QVERIFY((values->max() - values->min()) / values->tickInterval() <= 8.000001);
      }
    }
  }

  void emptyTablesAndBadCells() {
    FillRequest({{"time", "p", "t", "v"}, {"0", "1", "2", "3"}});
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);
    QVERIFY(Points(0).isEmpty());

    FillRequest({{"time", "p"}, {"0", "1"}, {"0.5", "1"}, {"1", "abc"}, {"2", "3"}});
    test::ClickItem(page_->ListBox14, 0);
    QCOMPARE(dialogs_.Messages().back().text,
             QStringLiteral("'abc' is not a valid floating point value"));
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 1}}));
    test::ClickItem(page_->ListBox14, 2);  // the table has no column 3: nothing is drawn
    QVERIFY(Points(0).isEmpty());
  }

  void readOutAtTheMiddle() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0", "0", "0", "0"},
                 {"100", "8", "0", "0"}});
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);
    QApplication::processEvents();
    QChart* chart = page_->Chart1->chart();
    const QRectF area = chart->plotArea();
    page_->Chart1MouseMove(page_->Chart1->viewportTransform().map(area.center()));
    QCOMPARE(page_->Label60->text().toDouble(), 50.0);
    QCOMPARE(page_->Label61->text().toDouble(), 4.0);
    // Outside the plotting rectangle it extrapolates.
    page_->Chart1MouseMove(page_->Chart1->viewportTransform().map(
        QPointF(area.right() + area.width() / 2, area.top())));
    QCOMPARE(page_->Label60->text().toDouble(), 150.0);
  }

  // Another calculation and measurements beside the table, as a user adds, compares and
  // removes them.
  void runsBesideTheTable() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0.5", "1", "2", "3"},
                 {"1", "4", "5", "6"}});
    test::TempDir dir;
    test::WriteBytes(dir / "run.csv", "time,P 1,t 2\n0.5,2\n1,5\n");
    test::WriteBytes(dir / "meas.csv", "t,sensor A,sensor B\n0.5,,7\n0.6,3,8\n1,5,9\n");
    test::WriteBytes(dir / "broken.csv", "time,p 1\n0,abc\n");
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);  // p 1
    QVERIFY(!page_->Chart1->chart()->legend()->isVisible());

    dialogs_.fileAnswers = {QString::fromStdString((dir / "run.csv").string())};
    test::Click("BitBtnRunAdd");
    QCOMPARE(dialogs_.asked.back().title, QStringLiteral("Добавить расчёт или эксперимент"));
    QCOMPARE(page_->ListBoxRuns->count(), 1);
    QCOMPARE(page_->ListBoxRuns->item(0)->text(), QStringLiteral("run.csv"));
    QCOMPARE(page_->RunCurves().size(), size_t{1});
    QLineSeries* run = page_->RunCurves()[0].series;
    QCOMPARE(run->name(), QStringLiteral("p 1 (run.csv)"));
    QCOMPARE(run->pen().color(), page_->Series[0]->color());
    QCOMPARE(run->pen().style(), Qt::DashLine);
    QCOMPARE(run->points(), (QList<QPointF>{{0.5, 2}, {1, 5}}));
    QVERIFY(page_->Chart1->chart()->legend()->isVisible());

    // Measurements whose header names no variable: the user picks the column once.
    dialogs_.fileAnswers = {QString::fromStdString((dir / "meas.csv").string())};
    dialogs_.choiceAnswers = {0};
    test::Click("BitBtnRunAdd");
    QCOMPARE(dialogs_.asked.back().kind, QStringLiteral("choose"));
    QVERIFY(dialogs_.asked.back().text.endsWith(QStringLiteral("sensor A | sensor B")));
    QCOMPARE(page_->RunCurves().size(), size_t{2});
    QCOMPARE(page_->RunCurves()[1].series->points(), (QList<QPointF>{{0.6, 3}, {1, 5}}));
    QCOMPARE(page_->RunCurves()[1].series->pen().style(), Qt::DotLine);
    const size_t asked = dialogs_.asked.size();
    test::ClickItem(page_->ListBox14, 1);
    test::ClickItem(page_->ListBox14, 0);
    QCOMPARE(dialogs_.asked.size(), asked + 1);  // t 2 asked about, p 1 not again

    // The read-out: every run's value at the mouse's time (near 0.75: the table 2.5, the
    // run 3.5, the measurements 3.75).
    QApplication::processEvents();
    const QRectF area = page_->Chart1->chart()->plotArea();
    QTest::mouseMove(page_->Chart1->viewport(), page_->Chart1->mapFromScene(area.center()));
    const QStringList parts = page_->LabelRuns->text().split(QStringLiteral("   "));
    QCOMPARE(parts.size(), 5);
    const double expected[] = {2.5, 3.5, 3.75};
    const char* names[] = {"таблица: ", "run.csv: ", "meas.csv: "};
    for (int k = 0; k < 3; ++k) {
      QVERIFY2(parts[k].startsWith(QString::fromUtf8(names[k])), qPrintable(parts[k]));
      const QString number = parts[k].section(QStringLiteral(": "), 1).replace(',', '.');
      QVERIFY(std::abs(number.toDouble() - expected[k]) < 0.01);
    }
    // Then each measurement's accuracy over the visible time it shares with the table: the
    // run is the table plus 1 on 0.5…1 s, a ramp 2…5, so the difference is its constant
    // alone: AA = N / (2N + 1.5(N − 1) + Σ 1.5 / sin(πn/N)), n = 1 … N/2, and WF = 0.
    const double n = 1024;
    double reference = 2 * n + 1.5 * (n - 1);
    for (int k = 1; k <= 512; ++k) reference += 1.5 / std::sin(3.14159265358979 * k / n);
    const QString judged = parts[3];
    QVERIFY2(judged.startsWith(QStringLiteral("точность по run.csv: AA ")), qPrintable(judged));
    const QString aa =
        judged.section(QStringLiteral("AA "), 1).section(QStringLiteral(", WF"), 0, 0);
    QVERIFY2(std::abs(aa.toDouble() - n / reference) < 0.005 * n / reference,
             qPrintable(judged));  // 3 digits shown
    QVERIFY2(judged.endsWith(QStringLiteral("WF 0 Гц")), qPrintable(judged));
    QVERIFY2(parts[4].startsWith(QStringLiteral("точность по meas.csv: AA ")),
             qPrintable(parts[4]));

    // Differences: run minus table at the table's times; the table's own curve is hidden.
    test::Click("CheckBoxDifference");
    QVERIFY(!page_->Series[0]->isVisible());
    QCOMPARE(page_->RunCurves()[0].series->points(), (QList<QPointF>{{0.5, 1}, {1, 1}}));
    QCOMPARE(page_->RunCurves()[1].series->points(), (QList<QPointF>{{1, 1}}));  // 0.5 is before it
    test::Click("CheckBoxDifference");
    QVERIFY(page_->Series[0]->isVisible());

    // A file that is no run says why and changes nothing.
    dialogs_.fileAnswers = {QString::fromStdString((dir / "broken.csv").string())};
    test::Click("BitBtnRunAdd");
    QVERIFY(dialogs_.Messages().back().text.contains(QStringLiteral("\"abc\" не является числом")));
    QCOMPARE(page_->ListBoxRuns->count(), 2);

    test::ClickItem(page_->ListBoxRuns, 0);
    test::Click("BitBtnRunDelete");
    QCOMPARE(page_->ListBoxRuns->count(), 1);
    QCOMPARE(page_->ListBoxRuns->item(0)->text(), QStringLiteral("meas.csv"));
    QCOMPARE(page_->RunCurves().size(), size_t{1});
    QCOMPARE(page_->RunCurves()[0].series->name(), QStringLiteral("p 1 (meas.csv)"));
  }

  // A noisy measurement of many more records than the chart has pixel columns: the band of
  // its values per column, under a line through their means; the table's curve on top.
  void aNoisyRunIsABandWithItsMeanLine() {
    FillRequest({{"time", "p"}, {"0", "1"}, {"0", "10"}, {"1", "20"}});
    test::TempDir dir;
    std::string csv = "time,p 1\n";
    for (int i = 0; i <= 20000; ++i) {
      csv += std::to_string(i / 20000.0) + ',' + std::to_string(15 + (i % 2 == 0 ? 3 : -3)) + '\n';
    }
    test::WriteBytes(dir / "noisy.csv", csv);
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);
    dialogs_.fileAnswers = {QString::fromStdString((dir / "noisy.csv").string())};
    test::Click("BitBtnRunAdd");
    QCOMPARE(page_->RunCurves().size(), size_t{1});
    const auto& drawn = page_->RunCurves()[0];
    const int width = static_cast<int>(page_->Chart1->chart()->plotArea().width());
    const QList<QPointF> upper = drawn.band->upperSeries()->points();
    QVERIFY2(upper.size() > 10 && upper.size() <= width, qPrintable(QString::number(upper.size())));
    const QList<QPointF> lower = drawn.band->lowerSeries()->points();
    QCOMPARE(lower.size(), upper.size());
    // (A column at an end may hold a single record.)
    for (int k = 1; k + 1 < upper.size(); ++k) {
      QCOMPARE(upper[k].y(), 18.0);
      QCOMPARE(lower[k].y(), 12.0);
      QVERIFY(std::abs(drawn.series->at(k).y() - 15) < 0.5);
    }
    QCOMPARE(drawn.series->count(), upper.size());
    QCOMPARE(drawn.series->pen().style(), Qt::DashLine);
    // The table's curve is drawn after the band, over it.
    const QList<QAbstractSeries*> order = page_->Chart1->chart()->series();
    QVERIFY(order.indexOf(page_->Series[0]) > order.indexOf(drawn.band));
    // Zoomed in to fewer records than columns, the run is a line through them again.
    page_->Chart1->chart()->axes(Qt::Horizontal).front()->setRange(0.5, 0.51);
    QCOMPARE(drawn.band->upperSeries()->count(), 0);
    QVERIFY(drawn.series->count() >= 200);
  }

  // Many runs at once, as a study of sampled inputs gives them: each drawn curve gets the
  // runs' spread — the band from the least to the largest value, the percentiles as lines —
  // under the table's curve; a cut run is named and left out.
  void anEnsembleIsItsSpread() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0.5", "1", "2", "3"},
                 {"1", "4", "5", "6"}});
    test::TempDir dir;
    QStringList paths;
    for (int k = 0; k < 4; ++k) {
      test::TPlotFileBuilder b;
      b.VariableList({{"time", 0}, {"p", 1}, {"t", 2}});
      for (const float t : {0.25f, 0.5f, 0.75f, 1.0f}) b.PlotRecord({t, 10.0f * k + 4 * t, 7});
      std::string bytes = b.Take();
      if (k == 3) bytes.resize(bytes.rfind("plotrec ") + 12);  // cut inside its last record
      const std::string name = "run" + std::to_string(k) + ".rstplt";
      test::WriteBytes(dir / name, bytes);
      paths.append(QString::fromStdString((dir / name).string()));
    }
    test::WriteBytes(dir / "study.txt", "run0.rstplt\nrun1.rstplt\n\nrun2.rstplt\nrun3.rstplt\n");
    test::Click(page_->Button10);
    test::ClickItem(page_->ListBox14, 0);  // p 1

    for (const QStringList& chosen :
         {paths, QStringList{QString::fromStdString((dir / "study.txt").string())}}) {
      dialogs_.fileListAnswers = {chosen};
      test::Click("BitBtnEnsemble");
      QCOMPARE(dialogs_.asked.back().kind, QStringLiteral("message"));
      QVERIFY2(dialogs_.asked.back().text.contains(QStringLiteral("run3.rstplt: Файл кончается")),
               qPrintable(dialogs_.asked.back().text));
      QCOMPARE(page_->ListBoxRuns->count(), 1);
      QCOMPARE(page_->ListBoxRuns->item(0)->text(), QStringLiteral("Ансамбль: 3 из 4 прогонов"));
      // The whole line shows in the narrow list: wrapped, not cut.
      QApplication::processEvents();
      const QRect shown = page_->ListBoxRuns->visualItemRect(page_->ListBoxRuns->item(0));
      const QRect needed = page_->ListBoxRuns->fontMetrics().boundingRect(
          QRect(0, 0, shown.width(), 1000), Qt::TextWordWrap, page_->ListBoxRuns->item(0)->text());
      QVERIFY2(needed.height() <= shown.height() &&
                   shown.right() <= page_->ListBoxRuns->viewport()->width(),
               qPrintable(QString("%1x%2 in %3x%4")
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(shown.width())
                              .arg(shown.height())));
      QCOMPARE(page_->EnsembleCurves().size(), size_t{1});
      const auto& drawn = page_->EnsembleCurves()[0];
      // At the table's times inside the runs' (0 s is before them). At 0.5 s the runs have
      // 2, 12 and 22: p5 3, p50 12, p95 21.
      QCOMPARE(drawn.area->upperSeries()->points(), (QList<QPointF>{{0.5, 22}, {1, 24}}));
      QCOMPARE(drawn.area->lowerSeries()->points(), (QList<QPointF>{{0.5, 2}, {1, 4}}));
      QCOMPARE(drawn.lines.size(), size_t{3});
      QCOMPARE(drawn.lines[0]->at(0), QPointF(0.5, 3));
      QCOMPARE(drawn.lines[1]->at(0), QPointF(0.5, 12));
      QCOMPARE(drawn.lines[2]->at(0), QPointF(0.5, 21));
      QCOMPARE(drawn.lines[1]->name(), QStringLiteral("p 1 (ансамбль, p50)"));
      // The table's curve is drawn after the band, over it.
      const QList<QAbstractSeries*> order = page_->Chart1->chart()->series();
      QVERIFY(order.indexOf(page_->Series[0]) > order.indexOf(drawn.area));
    }

    // The read-out: the spread at the mouse's time (near 0.625: 2.5 to 22.5, p50 12.5).
    QApplication::processEvents();
    const QRectF area = page_->Chart1->chart()->plotArea();
    QTest::mouseMove(page_->Chart1->viewport(), page_->Chart1->mapFromScene(area.center()));
    const QString readout = page_->LabelRuns->text();
    QVERIFY2(readout.contains(QStringLiteral("ансамбль: ")), qPrintable(readout));

    // Removed as a run is.
    test::ClickItem(page_->ListBoxRuns, 0);
    test::Click("BitBtnRunDelete");
    QCOMPARE(page_->ListBoxRuns->count(), 0);
    QVERIFY(page_->EnsembleCurves().empty());
    QVERIFY(form1_->Document.Ensemble.empty());

    // Nothing that reads: said, nothing drawn.
    dialogs_.fileListAnswers = {{paths[3]}};
    test::Click("BitBtnEnsemble");
    QVERIFY(
        dialogs_.Messages().back().text.startsWith(QStringLiteral("Ни один прогон не прочитан")));
    QCOMPARE(page_->ListBoxRuns->count(), 0);
  }

  void curveSets() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0.5", "1", "2", "3"},
                 {"1", "4", "5", "6"}});
    test::Click(page_->Button10);
    page_->ListBox14->item(0)->setSelected(true);
    page_->ListBox14->item(2)->setSelected(true);
    test::Click(page_->BitBtn35);
    QCOMPARE(page_->ListBox1->count(), 1);
    QCOMPARE(page_->ListBox15->count(), 2);
    QCOMPARE(Points(1), (QList<QPointF>{{0.5, 3}, {1, 6}}));
    QCOMPARE(page_->Series[1]->color(), QColor(Qt::green));

    page_->ListBox14->clearSelection();
    page_->ListBox14->item(1)->setSelected(true);
    test::Click(page_->BitBtn36);
    QCOMPARE(page_->ListBox15->count(), 3);
    QCOMPARE(Points(2), (QList<QPointF>{{0.5, 2}, {1, 5}}));

    test::ClickItem(page_->ListBox15, 0);
    test::Click(page_->BitBtn34);  // the member goes, the set is drawn again
    QCOMPARE(page_->ListBox15->count(), 2);
    QCOMPARE(page_->ListBox15->currentRow(), -1);
    QCOMPARE(Points(0), (QList<QPointF>{{0.5, 3}, {1, 6}}));
    QVERIFY(Points(2).isEmpty());

    // A member whose column the table no longer has stops the drawing there.
    test::ShowDataTable(*form1_, {{"time", "p", "t"}, {"0", "1", "2"}, {"1", "1", "2"}});
    test::ClickItem(page_->ListBox1, 0);
    QVERIFY(Points(0).isEmpty());

    test::Click(page_->BitBtn37);
    QCOMPARE(page_->ListBox1->count(), 0);
    QVERIFY(form1_->Document.CurveSets.empty());
  }

  void savesTheShownCurves() {
    FillRequest({{"time", "p", "t", "v"},
                 {"0", "1", "2", "3"},
                 {"0.5", "1", "2", "3"},
                 {"1", "4", "5", "6"}});
    test::Click(page_->Button10);
    page_->ListBox14->item(0)->setSelected(true);
    page_->ListBox14->item(1)->setSelected(true);
    test::Click(page_->BitBtn35);
    const QString csv = QString::fromStdString((program_.dir->path() / "curves.csv").string());
    const QString png = QString::fromStdString((program_.dir->path() / "chart.png").string());
    dialogs_.fileAnswers = {csv, png};
    test::Click("SaveCurvesButton");
    test::Click("SaveChartButton");
    QCOMPARE(test::ReadBytes(program_.dir->path() / "curves.csv"),
             std::string("time,p 1,t 2\r\n0.5,1,2\r\n1,4,5\r\n"));
    QVERIFY(test::ReadBytes(program_.dir->path() / "chart.png").starts_with("\x89PNG"));
    // The same picture as vectors, the kind by the name's ending: the curves as paths, the
    // legend's names and the axes' numbers as texts.
    const std::filesystem::path svg = program_.dir->path() / "chart.svg";
    const std::filesystem::path pdf = program_.dir->path() / "chart.pdf";
    dialogs_.fileAnswers = {QString::fromStdString(svg.string()),
                            QString::fromStdString(pdf.string())};
    test::Click("SaveChartButton");
    test::Click("SaveChartButton");
    QCOMPARE(dialogs_.asked.back().title, QStringLiteral("Сохраняем рисунок (PNG, SVG или PDF)"));
    const std::string vectors = test::ReadBytes(svg);
    QVERIFY(vectors.find("<svg") != std::string::npos);
    QVERIFY(vectors.find("<path") != std::string::npos ||
            vectors.find("<polyline") != std::string::npos);
    QVERIFY2(vectors.find(">p 1<") != std::string::npos, "the legend names the curve");
    QVERIFY(test::ReadBytes(pdf).starts_with("%PDF"));
    QCOMPARE(dialogs_.Messages().size(), size_t(0));
  }
};

}  // namespace telk

QTEST_MAIN(telk::PreviewPageTest)
#include "previewpage_test.moc"
