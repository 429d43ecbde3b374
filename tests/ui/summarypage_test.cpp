/*
 * Checks the summary page, which shows one row of figures per request item, computed from the data
 * table. init sets two items and shows a table of four records in which p rises from 0 to 20 by 2
 * s and is 0 again at 4 s while tempf stays at 300, then announces the new table and shows the
 * page. The tests check the figures, sorting by a header click, drawing a row's curve by
 * double-click, saving as CSV, and the update after a row is appended.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "shell/textfile.h"
#include "ui/Unit1.h"
#include "ui/previewpage.h"
#include "ui/requestpanel.h"
#include "ui/summarypage.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

class SummaryPageTest : public QObject {
  Q_OBJECT

 private:
  test::TWindowFixture program_;
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  TForm1* form1_ = nullptr;
  TSummaryPage* page_ = nullptr;

  // The item must exist, which holds once the page has filled the grid.
  QString Text(int row, int column) { return page_->StringGridSummary->item(row, column)->text(); }
  QStringList Row(int row) {
    QStringList cells;
    for (int c = 0; c < page_->StringGridSummary->columnCount(); ++c) cells.append(Text(row, c));
    return cells;
  }

 private slots:
  void init() {
    program_.Start();
    form1_ = program_.form1.get();
    page_ = form1_->TabSheetSummary;
    form1_->Document.Request.RequestItems = {MakeQueryItem("p", "10", 1, 0),
                                             MakeQueryItem("tempf", "10", 1, 0)};
    form1_->TabSheet4->RequestPanel->ShowRequest();
    // p rises from 0 to 20 in two seconds and falls back in two more; tempf stays.
    test::ShowDataTable(*form1_, {{"time", "p", "tempf"},
                                  {"0", "10", "10"},
                                  {"0", "0", "300"},
                                  {"1", "10", "300"},
                                  {"2", "20", "300"},
                                  {"4", "0", "300"}});
    // Tells the main window the table was replaced; processEvents then lets the page's queued
    // update run.
    form1_->DataTableReplaced();
    form1_->PageControl1->setCurrentWidget(page_);
    QApplication::processEvents();
  }
  void cleanup() { program_.Stop(); }

  void figuresSortDrawAndSave() {
    QTableWidget* grid = page_->StringGridSummary;
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->horizontalHeaderItem(11)->text(), QStringLiteral("интеграл"));
    // For p: 4 records, the name and code rows not counted; maximum 20 at time 2; 10 is the
    // integral over the 4 s span; integral 40 = 5 + 15 + 20 by trapezoids over 0–1, 1–2 and 2–4.
    QCOMPARE(Row(0),
             (QStringList{"p 10", "4", "0", "0", "4", "0", "0", "0", "20", "2", "10", "40"}));
    // tempf is constant, so this column reads its value 300.
    QCOMPARE(Text(1, 10), QStringLiteral("300"));

    // A click on "макс" sorts by it, a second one turns the order round.
    const auto clickHeader = [&](int column) {
      QHeaderView* header = grid->horizontalHeader();
      // Five pixels into the section lands inside it whatever its width.
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    clickHeader(8);
    const QString first = Text(0, 0);
    clickHeader(8);
    QVERIFY(Text(0, 0) != first);
    // Which name is first depends on the order the header reports after the two clicks.
    QCOMPARE(Text(0, 0), grid->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder
                             ? QStringLiteral("tempf 10")
                             : QStringLiteral("p 10"));

    // A double-click draws the row's curve on the preview page.
    const int pRow = Text(0, 0) == "p 10" ? 0 : 1;
    const QRect cell = grid->visualItemRect(grid->item(pRow, 0));
    // A plain click selects the cell before the double-click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(form1_->PageControl1->currentWidget(), static_cast<QWidget*>(form1_->TabSheet5));
    QCOMPARE(form1_->TabSheet5->Series[0]->name(), QStringLiteral("p 10"));
    // One point per record.
    QCOMPARE(form1_->TabSheet5->Series[0]->count(), 4);

    // Saved as CSV, header first.
    dialogs_.fileAnswers = {program_.Path("summary.csv")};
    test::Click(page_->BitBtnSummarySave);
    // (in the program's code page, as its other text files)
    const TextLines saved = ReadTextFile(program_.dir->path() / "summary.csv");
    // Header plus one line per row; the row order follows the sort, so p's line may be second or
    // third.
    QCOMPARE(saved.size(), size_t(3));
    QVERIFY(saved[0].starts_with("переменная,записей,время_первой"));
    QVERIFY(saved[1] == "p 10,4,0,0,4,0,0,0,20,2,10,40" ||
            saved[2] == "p 10,4,0,0,4,0,0,0,20,2,10,40");
  }

  // Following a growing file: the figures follow when the page is shown.
  void theFiguresFollowTheTable() {
    TDataTable& table = form1_->Document.DataTable;
    const std::vector<float> more = {30, 300};
    // A record at time 5 with p 30 and tempf 300.
    table.AppendRow(5, more);
    form1_->DataTableGrew();
    QApplication::processEvents();
    // Five records now; the page is current, so it recomputes once the events are processed.
    QCOMPARE(Text(0, 1), QStringLiteral("5"));  // records
  }
};

}  // namespace telk

QTEST_MAIN(telk::SummaryPageTest)
#include "summarypage_test.moc"
