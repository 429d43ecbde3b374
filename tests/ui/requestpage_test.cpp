/*
 * Drives the request tab of the main window through its catalogue, request and data-table panels,
 * using plot files made by the plot-file builder and a scripted dialog object that supplies file
 * names and records every message. init launches the program, writes a three-record file "rstplt"
 * whose variable list names p twice (codes 20 and 10), and shows the request tab; cleanup stops
 * the program, so each test starts fresh. A catalogue load fills the name list, the request panel
 * collects items from the catalogue's edit line, and the data-table panel fills its grid from the
 * plot file it asks for. File dialogs take their answers from fileAnswers, which the tests set
 * before the clicks that open or save files.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "plotfilebuilder.h"
#include "ui/Unit1.h"
#include "ui/cataloguepanel.h"
#include "ui/datatablepanel.h"
#include "ui/previewpage.h"
#include "ui/requestpage.h"
#include "ui/requestpanel.h"
#include "ui/stringgrid.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

class RequestPageTest : public QObject {
  Q_OBJECT

 private:
  // Owns the running program, its temporary folder and the scripted dialogs; init and cleanup call
  // Start and Stop around every test.
  test::TWindowFixture program_;
  // Bound to a member of program_, which is declared first and so is constructed before this
  // reference is bound.
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  TForm1* form1_ = nullptr;
  TRequestPage* page_ = nullptr;

  QString Path(const char* name) { return program_.Path(name); }

  // Copies the texts in row order, so comparisons check order as well as content.
  QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
    return items;
  }

  // Gives an empty string when no message was shown, so a comparison with an expected text fails
  // instead of reading past the end.
  QString LastMessage() {
    return dialogs_.Messages().empty() ? QString() : dialogs_.Messages().back().text;
  }

 private slots:
  void init() {
    program_.Start();
    form1_ = program_.form1.get();
    test::TPlotFileBuilder b;
    // Four entries with p listed twice, under codes 20 and 10, so the catalogue has to merge names
    // and order codes.
    b.VariableList({{"time", 0}, {"p", 20}, {"tempf", 10}, {"p", 10}});
    // Each record holds one value per listed variable, time first; this first record is at time 0.
    b.PlotRecord({0.0f, 1.0f, 2.0f, 3.0f});
    b.PlotRecord({0.5f, 1.5f, 300.0f, 3.5f});
    b.PlotRecord({1.0f, 2.5f, 301.0f, 4.5f});
    test::WriteBytes(program_.dir->path() / "rstplt", b.Bytes());
    page_ = form1_->TabSheet4;
    form1_->PageControl1->setCurrentIndex(2);
  }
  void cleanup() { program_.Stop(); }

  void catalogueSearchAndKeys() {
    dialogs_.fileAnswers = {Path("rstplt")};
    page_->findChild<QToolButton*>("BitBtn20")->click();
    // The duplicate p collapses into one entry and the names come out sorted: three names from
    // four listed variables.
    QCOMPARE(Items(page_->CataloguePanel->ListBox11), (QStringList{"p", "tempf", "time"}));
    // Integer division makes 150 / 4 give 37, so the bar reads 87 rather than 87.5.
    QCOMPARE(page_->CataloguePanel->ProgressBar1->value(), 87);  // 50 + 3 * 50 / 4
    QCOMPARE(form1_->Document.Files.PlotFileName, Path("rstplt").toStdString());

    test::ClickItem(page_->CataloguePanel->ListBox11, 0);  // a click on p
    QCOMPARE(page_->CataloguePanel->Edit1->text(), QStringLiteral("p"));
    // The codes come in ascending order although the file lists 20 before 10, and no code is
    // preselected.
    QCOMPARE(Items(page_->CataloguePanel->ListBox16), (QStringList{"10", "20"}));
    QCOMPARE(page_->CataloguePanel->ListBox16->currentRow(), -1);
    test::ClickItem(page_->CataloguePanel->ListBox16, 1);  // a click on 20
    // Name and code are joined with three spaces, the same form the tests type before pressing the
    // request buttons.
    QCOMPARE(page_->CataloguePanel->Edit1->text(), QStringLiteral("p   20"));

    test::Type(page_->CataloguePanel->Edit1, "te");
    // Typing searches the name list by prefix: "te" lands on tempf.
    QCOMPARE(page_->CataloguePanel->ListBox11->currentRow(), 1);
    test::Type(page_->CataloguePanel->Edit1, "zz 1");
    // A name past every entry leaves the last row, time, selected, and the part after the space
    // selects the first code row.
    QCOMPARE(page_->CataloguePanel->ListBox11->currentRow(), 2);
    QCOMPARE(page_->CataloguePanel->ListBox16->currentRow(), 0);
    QCOMPARE(Items(page_->CataloguePanel->ListBox16),
             (QStringList{"10", "20"}));  // typing refills nothing

    test::Type(page_->CataloguePanel->Edit1, "p");
    // Shift+Down steps the name list, writes the bare name into the edit and refills the code list
    // with tempf's single code.
    test::Key(page_->CataloguePanel->Edit1, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(page_->CataloguePanel->ListBox11->currentRow(), 1);
    QCOMPARE(page_->CataloguePanel->Edit1->text(), QStringLiteral("tempf"));
    QCOMPARE(Items(page_->CataloguePanel->ListBox16), (QStringList{"10"}));
    // Shift+Up returns to p, refilling its two codes with none picked.
    test::Key(page_->CataloguePanel->Edit1, Qt::Key_Up, Qt::ShiftModifier);
    test::Key(page_->CataloguePanel->Edit1, Qt::Key_Down);  // no code was picked: the first one
    QCOMPARE(page_->CataloguePanel->Edit1->text(), QStringLiteral("p   10"));
    // Each plain Down moves one code further and rewrites the edit line.
    test::Key(page_->CataloguePanel->Edit1, Qt::Key_Down);
    QCOMPARE(page_->CataloguePanel->Edit1->text(), QStringLiteral("p   20"));

    // Enter adds the variable with the coefficients of the left column.
    test::Type(page_->CataloguePanel->Edit16, "2.0");
    // The typed "2.0" is shown back as "2" with "0" in the second edit, and the request list
    // writes name and code with a single space.
    test::Key(page_->CataloguePanel->Edit1, Qt::Key_Return);
    QCOMPARE(Items(page_->RequestPanel->ListBox10), (QStringList{"p 20"}));
    QCOMPARE(page_->RequestPanel->Edit14->text(), QStringLiteral("2"));
    QCOMPARE(page_->RequestPanel->Edit15->text(), QStringLiteral("0"));

    // A file without a variable list changes nothing.
    test::WriteBytes(program_.dir->path() / "empty", test::TPlotFileBuilder().Bytes());
    // The builder without a variable list writes a file the catalogue rejects; the names and the
    // progress bar keep the earlier load's values.
    dialogs_.fileAnswers = {Path("empty")};
    test::Click(page_->CataloguePanel->BitBtn20);
    QCOMPARE(Items(page_->CataloguePanel->ListBox11), (QStringList{"p", "tempf", "time"}));
    QCOMPARE(page_->CataloguePanel->ProgressBar1->value(), 87);

    // A decimal comma, nan, infinity and 1e39, which is beyond the largest float (about 3.4e38),
    // are each refused; the message quotes the text back and the single earlier item stays alone.
    for (const char* odd : {"1,5", "nan", "inf", "1e39"}) {
      test::Type(page_->CataloguePanel->Edit16, odd);
      test::Click(page_->RequestPanel->BitBtn2);
      QCOMPARE(LastMessage(), QStringLiteral("Э... видиш ли в чем дело, дружок... '") +
                                  QString::fromLatin1(odd) +
                                  QStringLiteral("' не совсем число..."));
      QCOMPARE(page_->RequestPanel->ListBox10->count(), 1);
    }
  }

  void requestEditingFillingAndFiles() {
    dialogs_.fileAnswers = {Path("rstplt")};
    test::Click(page_->CataloguePanel->BitBtn20);
    // Each pass adds the text of Edit1 as one request item, in click order.
    for (const char* variable : {"p   10", "tempf   10", "p   20"}) {
      test::Type(page_->CataloguePanel->Edit1, variable);
      test::Click(page_->RequestPanel->BitBtn2);
    }
    QCOMPARE(Items(page_->RequestPanel->ListBox10), (QStringList{"p 10", "tempf 10", "p 20"}));
    // The moved item stays selected at its new row 1.
    test::Click(page_->RequestPanel->BitBtn4);  // the last one up
    QCOMPARE(Items(page_->RequestPanel->ListBox10), (QStringList{"p 10", "p 20", "tempf 10"}));
    QCOMPARE(page_->RequestPanel->ListBox10->currentRow(), 1);
    test::Type(page_->RequestPanel->Edit14, "2");
    test::Type(page_->RequestPanel->Edit15, "1");
    // Writes both edits into the selected item at row 1, p 20, whose coefficients show up later in
    // the filled table.
    test::Click(page_->RequestPanel->BitBtn21);
    QCOMPARE(form1_->Document.Request.RequestItems[1].Multiplier, 2.0f);
    test::ClickItem(page_->RequestPanel->ListBox10, 2);
    test::Click(page_->RequestPanel->BitBtn3);  // remove the last line: none is selected
    QCOMPARE(page_->RequestPanel->ListBox10->count(), 2);
    QCOMPARE(page_->RequestPanel->ListBox10->currentRow(), -1);
    // Removing clears the selection and empties the coefficient edit.
    QVERIFY(page_->RequestPanel->Edit14->text().isEmpty());

    // A bad end time stops the fill at its fallback; the table stays.
    test::Type(page_->RequestPanel->Edit4, "abc");
    // The unreadable end time becomes 999999 in the document, and the grid keeps the three rows it
    // had.
    test::Click(page_->DataTablePanel->BitBtn22);
    QCOMPARE(form1_->Document.Request.EndTime, 999999.0f);
    QCOMPARE(page_->DataTablePanel->StringGrid2->RowCount(), 3);
    // A numeric end time again, so the next fill reads the records.
    test::Type(page_->RequestPanel->Edit4, "99999.0");

    dialogs_.fileAnswers = {Path("rstplt")};
    test::Click(page_->DataTablePanel->BitBtn22);
    // Names, then codes, then one row per record after the start time 0; tempf went with its
    // removed item. p 20 has multiplier 2 and addend 1: the file's 1.5 and 2.5 appear as 1.75 and
    // 2.25, matching 1.5 / 2 + 1 and 2.5 / 2 + 1.
    const TTableRows table = {
        {"time", "p", "p"}, {"0", "10", "20"}, {"0.5", "3.5", "1.75"}, {"1", "4.5", "2.25"}};
    QCOMPARE(CellTexts(page_->DataTablePanel->StringGrid2->Table()), table);

    // The data file, with an edited cell; a second save asks before replacing.
    page_->DataTablePanel->StringGrid2->SetCell(1, 3, "abc");
    // SetCell takes column then row, so (1, 3) is the p 10 value at time 1, and the saved text
    // carries the edit.
    dialogs_.fileAnswers = {Path("data.txt")};
    test::Click(page_->DataTablePanel->BitBtn24);
    // Only data rows are written, without the name and code rows, each cell led by two spaces and
    // each line ended by CR LF.
    QCOMPARE(test::ReadBytes(program_.dir->path() / "data.txt"),
             std::string("  0.5  3.5  1.75\r\n  1  abc  2.25\r\n"));
    QCOMPARE(dialogs_.Messages().back().title, QStringLiteral("Прочти"));
    dialogs_.fileAnswers = {Path("data.txt")};
    // Refusing the overwrite leaves the first file, still holding "abc", as it was.
    dialogs_.confirmAnswers = {false};
    page_->DataTablePanel->StringGrid2->SetCell(1, 3, "4.5");
    test::Click(page_->DataTablePanel->BitBtn24);
    QCOMPARE(dialogs_.asked.back().title, QStringLiteral("Внимание! Фаил уже существует!"));
    QCOMPARE(test::ReadBytes(program_.dir->path() / "data.txt"),
             std::string("  0.5  3.5  1.75\r\n  1  abc  2.25\r\n"));

    // The request file, and opening it again appends its items.
    form1_->Document.Request.ShiftTime = 5;
    // Saving the request shows the stored shift time in Edit3.
    dialogs_.fileAnswers = {Path("request.i")};
    test::Click(page_->RequestPanel->BitBtn23);
    QCOMPARE(form1_->Document.Files.RequestFileName, Path("request.i").toStdString());
    QCOMPARE(page_->RequestPanel->Edit3->text(), QStringLiteral("5"));
    dialogs_.fileAnswers = {Path("request.i")};
    // Opening appends the file's two items to the two already listed instead of replacing them.
    test::Click(page_->RequestPanel->BitBtn11);
    QCOMPARE(Items(page_->RequestPanel->ListBox10), (QStringList{"p 10", "p 20", "p 10", "p 20"}));
    QCOMPARE(page_->RequestPanel->Edit3->text(), QStringLiteral("5"));  // the shift as it was saved
    // Index 3 is the reloaded p 20, so its addend of 1 survived the save and load.
    QCOMPARE(form1_->Document.Request.RequestItems[3].Addend, 1.0f);

    // Empties both the list and the document's request items.
    test::Click(page_->RequestPanel->BitBtn26);
    QCOMPARE(page_->RequestPanel->ListBox10->count(), 0);
    QVERIFY(form1_->Document.Request.RequestItems.empty());
    // With no items the fill reports that there is no data.
    test::Click(page_->DataTablePanel->BitBtn22);
    QCOMPARE(LastMessage(), QStringLiteral("Данных нетути!!!"));
  }

  // A MELCOR run, its columns picked from its catalogue by the names MELCOR users write.
  void fillingFromAMelcorRun() {
    // A shared sample file; the test is skipped where the shared folder lacks it.
    const auto melcor = std::filesystem::path(TELK_SHARED_DIR) / "melcor/sample.ptf";
    if (!std::filesystem::exists(melcor)) QSKIP("no shared MELCOR file");
    dialogs_.fileAnswers = {QString::fromStdString(melcor.string())};
    test::Click(page_->CataloguePanel->BitBtn20);
    // MELCOR names keep their dotted form and are typed with no code.
    QVERIFY(Items(page_->CataloguePanel->ListBox11).contains("CVH-P.1"));
    for (const char* variable : {"CVH-P.1", "CFVALU.201"}) {
      test::Type(page_->CataloguePanel->Edit1, variable);
      test::Click(page_->RequestPanel->BitBtn2);
    }
    QCOMPARE(Items(page_->RequestPanel->ListBox10), (QStringList{"CVH-P.1", "CFVALU.201"}));
    dialogs_.fileAnswers = {QString::fromStdString(melcor.string())};
    test::Click(page_->DataTablePanel->BitBtn22);
    const TTableRows table = CellTexts(page_->DataTablePanel->StringGrid2->Table());
    // The records strictly after the window's start (0 s): all but the first of 204.
    QCOMPARE(table.size(), size_t{2 + 203});
    QCOMPARE(table[0], (std::vector<std::string>{"time", "CVH-P.1", "CFVALU.201"}));
    // MELCOR items have no code, so the code row is blank under each name.
    QCOMPARE(table[1], (std::vector<std::string>{"0", "", ""}));  // no codes
    // The last record, at 20 s: the ramp's end and the volume's pressure (the decode's values).
    QCOMPARE(table.back(), (std::vector<std::string>{"20", "99969.9609375", "10"}));
  }

  void filesThatGiveNothingAreReportedAndChangeNothing() {
    // A short text deck, not a plot file, for the reports about files without a variable list.
    test::WriteBytes(program_.dir->path() / "deck.i", "= a deck\n1000000 p pipe\n.\n");
    dialogs_.fileAnswers = {Path("rstplt")};
    test::Click(page_->CataloguePanel->BitBtn20);
    test::Type(page_->CataloguePanel->Edit1, "p   10");
    test::Click(page_->RequestPanel->BitBtn2);
    dialogs_.fileAnswers = {Path("rstplt")};
    test::Click(page_->DataTablePanel->BitBtn22);
    const TTableRows filled = CellTexts(page_->DataTablePanel->StringGrid2->Table());
    // Name row, code row and the two records after time 0.
    QCOMPARE(filled.size(), size_t(4));
    QVERIFY(dialogs_.Messages().empty());

    // Every time and every header is shown whole.
    for (int c = 0; c < 2; ++c) {
      // Only the time column and the one value column are checked; each must be wider than its
      // widest text, headers included.
      const QFontMetrics metrics = page_->DataTablePanel->StringGrid2->fontMetrics();
      for (const auto& row : filled) {
        QVERIFY(page_->DataTablePanel->StringGrid2->columnWidth(c) >
                metrics.horizontalAdvance(QString::fromStdString(row[c])));
      }
    }

    // The shared start of both reports; each then says which list or table was kept.
    const QString notAPlotFile =
        QStringLiteral("В файле ") + Path("deck.i") +
        QStringLiteral(" нет перечня переменных RELAP5 (это не файл RSTPLT?). ");
    dialogs_.fileAnswers = {Path("deck.i")};
    test::Click(page_->CataloguePanel->BitBtn20);
    QCOMPARE(LastMessage(),
             notAPlotFile + QStringLiteral("Перечень переменных оставлен без изменений."));
    // The three names from rstplt remain.
    QCOMPARE(page_->CataloguePanel->ListBox11->count(), 3);
    dialogs_.fileAnswers = {Path("deck.i")};
    test::Click(page_->DataTablePanel->BitBtn22);
    QCOMPARE(LastMessage(),
             notAPlotFile + QStringLiteral("Таблица данных оставлена без изменений."));
    // The grid is unchanged cell for cell.
    QCOMPARE(CellTexts(page_->DataTablePanel->StringGrid2->Table()), filled);

    // A window that no record falls in: how many records there are, and when.
    test::Type(page_->RequestPanel->Edit2, "5");
    // Start 5, shift 1, end 6: with the shift added, the records at 0, 0.5 and 1 fall between 1
    // and 2, outside 5 to 6, so the report gives the count 3 and that shifted range.
    test::Type(page_->RequestPanel->Edit3, "1");
    test::Type(page_->RequestPanel->Edit4, "6");
    dialogs_.fileAnswers = {Path("rstplt")};
    test::Click(page_->DataTablePanel->BitBtn22);
    QCOMPARE(LastMessage(), QStringLiteral("Между временем старта 5 и конечным временем 6 нет ни "
                                           "одной записи. Записей в файле ") +
                                Path("rstplt") +
                                QStringLiteral(": 3, время со сдвигом от 1 до 2."));
    QCOMPARE(dialogs_.Messages().back().title, QStringLiteral("Внимание"));
    // Only the name and code rows remain.
    QCOMPARE(page_->DataTablePanel->StringGrid2->RowCount(), 2);
  }

  void followingAGrowingFile() {
    // A calculation still running: two records so far.
    test::TPlotFileBuilder b;
    // One variable and two records; the same builder later rewrites the whole file with each new
    // record appended.
    b.VariableList({{"time", 0}, {"p", 10}});
    b.PlotRecord({1.0f, 1.0f});
    b.PlotRecord({2.0f, 2.0f});
    test::WriteBytes(program_.dir->path() / "running", b.Bytes());
    dialogs_.fileAnswers = {Path("running")};
    test::Click("BitBtn20");  // its variables
    test::Type(page_->CataloguePanel->Edit1, "p   10");
    test::Click(page_->RequestPanel->BitBtn2);
    test::Click("CheckBoxFollow");
    QVERIFY(page_->DataTablePanel->CheckBoxFollow->isChecked());
    QCOMPARE(page_->DataTablePanel->CheckBoxFollow->text(), QStringLiteral("Следить за файлом"));
    dialogs_.fileAnswers = {Path("running")};
    test::Click(page_->DataTablePanel->BitBtn22);
    // Two header rows plus the two records.
    QCOMPARE(page_->DataTablePanel->StringGrid2->RowCount(), 2 + 2);
    test::Click(page_->DataTablePanel->BitBtn5);  // to the animation table
    form1_->PageControl1->setCurrentIndex(3);
    test::Click("Button10");
    test::ClickItem("ListBox14", 0);
    // The curve has one point per record read so far.
    QCOMPARE(form1_->TabSheet5->Curves().at(0).x.size(), size_t(2));

    // The code writes a record: the table, the animation table and the curve take it.
    b.PlotRecord({3.0f, 3.0f});
    // Rewrites the file with a third record; the grid is polled for up to 5 s until it shows it.
    test::WriteBytes(program_.dir->path() / "running", b.Bytes());
    QTRY_COMPARE_WITH_TIMEOUT(page_->DataTablePanel->StringGrid2->RowCount(), 2 + 3, 5000);
    QCOMPARE(page_->DataTablePanel->StringGrid2->Cell(1, 4), std::string("3"));
    // The animation table gains the record too, with the new value 3.
    QCOMPARE(form1_->StringGrid1->RowCount(), 3);
    QCOMPARE(form1_->StringGrid1->Cell(1, 2), std::string("3"));
    QCOMPARE(form1_->TabSheet5->Curves().at(0).x.size(), size_t(3));
    QVERIFY(dialogs_.Messages().empty());

    // Off: the file is left alone.
    form1_->PageControl1->setCurrentIndex(2);
    // Back on the request tab before unchecking.
    test::Click("CheckBoxFollow");
    QVERIFY(!page_->DataTablePanel->CheckBoxFollow->isChecked());
    b.PlotRecord({4.0f, 4.0f});
    test::WriteBytes(program_.dir->path() / "running", b.Bytes());
    // After 1.5 s with a new record on disk the grid must still show three records.
    QTest::qWait(1500);
    QCOMPARE(page_->DataTablePanel->StringGrid2->RowCount(), 2 + 3);
    // On again: it catches up.
    test::Click("CheckBoxFollow");
    // No new write: checking again alone must pick up the record that arrived while following was
    // off.
    QTRY_COMPARE_WITH_TIMEOUT(page_->DataTablePanel->StringGrid2->RowCount(), 2 + 4, 5000);
  }

  void aFileThatDoesNotOpenIsReported() {
    test::Type(page_->CataloguePanel->Edit1, "p 10");
    form1_->Document.Request.RequestItems = {MakeQueryItem("p", "10", 1, 0)};
    dialogs_.fileAnswers = {Path("")};  // a folder: exists, but does not open
    // The folder exists but cannot be read as a file, which the fill reports.
    test::Click(page_->DataTablePanel->BitBtn22);
    QCOMPARE(LastMessage(),
             QStringLiteral("Файл ") + Path("") + QStringLiteral(" не открывается!"));
    dialogs_.fileAnswers = {Path("missing")};
    const size_t before = dialogs_.Messages().size();
    test::Click(page_->CataloguePanel->BitBtn20);
    // A missing file gives no message on catalogue load, yet its name is stored as the plot file
    // name.
    QCOMPARE(dialogs_.Messages().size(), before);
    QCOMPARE(form1_->Document.Files.PlotFileName, Path("missing").toStdString());
  }
};

}  // namespace telk

QTEST_MAIN(telk::RequestPageTest)
#include "requestpage_test.moc"
