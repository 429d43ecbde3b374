/*
 * Qt Test suite that starts the program's main window against scripted dialogs and checks it as a
 * user would. It covers the first-run greeting and the configuration file, loading a deck into the
 * memo and the component grids, refusing binary or card-less files, the About window, and the
 * frame's pages, buttons and minimum size. The init slot gives each test a fresh temporary working
 * folder and cleanup restores the old one, so a vkt.cfg written by one test is never read by
 * another. Tests queue answers in the dialogs' fileAnswers before the click that will ask, and
 * then inspect what was shown in Messages() and what was asked in asked.
 */
#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include "../support/tempdir.h"
#include "scripteddialogs.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/eventspage.h"
#include "ui/stringgrid.h"
#include "useractions.h"

namespace telk {

// Qt Test runs every private slot as a test, calling init before each one and cleanup after it.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // Each test starts the program in a folder of its own.
  std::unique_ptr<test::TempDir> dir_;
  // The working folder from before the test, kept so that cleanup can return to it.
  std::filesystem::path previous_;

  // Returns the owning pointer to the main form; Form3() and Form4() are reached through it, and
  // the given dialogs receive every question the windows ask.
  std::unique_ptr<TForm1> Start(test::TScriptedDialogs& dialogs) {
    return CreateMainWindows(dialogs);
  }

 private slots:
  // The old folder is saved before the switch, because afterwards current_path() would report the
  // temporary one.
  void init() {
    previous_ = std::filesystem::current_path();
    dir_ = std::make_unique<test::TempDir>();
    std::filesystem::current_path(dir_->path());
  }
  // The test leaves the temporary folder before deleting it, so the folder is never removed while
  // it is the working directory.
  void cleanup() {
    std::filesystem::current_path(previous_);
    dir_.reset();
  }

  // With no vkt.cfg present, startup shows exactly one greeting and defaults the deck name to the
  // folder it started in.
  void firstRunGreetsAndWritesTheConfigurationWhereItStarted() {
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    QCOMPARE(dialogs.Messages().size(), size_t(1));
    QCOMPARE(dialogs.Messages()[0].text,
             QStringLiteral("Файл конфигурации vkt.cfg не найден. Ура!"));
    QCOMPARE(dialogs.Messages()[0].title, QStringLiteral("Поздравления"));

    const std::string here = dir_->path().string();
    QCOMPARE(form1->Document.Files.DeckFileName, here);

    // A dialog that moved the working folder does not move the configuration file.
    std::filesystem::create_directory(dir_->path() / "elsewhere");
    std::filesystem::current_path(dir_->path() / "elsewhere");
    form1->close();
    QVERIFY(!std::filesystem::exists(dir_->path() / "elsewhere" / "vkt.cfg"));
    // On closing, the configuration is written as five CRLF-ended lines; on a first run each holds
    // the starting folder, so with a start in /t/x the file is "/t/x\r\n" five times.
    const std::string line = here + "\r\n";
    QCOMPARE(test::ReadBytes(dir_->path() / "vkt.cfg"), line + line + line + line + line);
  }

  void openingADeckFillsTheMemoAndTheComponentTables() {
    // Five configuration lines: the first returns as RequestFileName in the second start, and the
    // second is the path the open dialog proposes.
    test::WriteBytes(dir_->path() / "vkt.cfg", "/r\r\n/proposed/indta\r\n/p\r\n/d\r\n/m\r\n");
    // The deck holds component 200 of type branch, component 100 with a quoted two-word name, and
    // a heat-structure card numbered 11001000.
    test::WriteBytes(dir_->path() / "indta",
                     "= test deck\r\n2000000 two branch\r\n1000000 \"one pipe\" pipe\r\n"
                     "1050101 100010000 200000000 0.01\r\n11001000 1 1 1\r\n");
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    QVERIFY(dialogs.Messages().empty());
    TForm3* form3 = form1->Form3();
    auto* grid4 = form3->findChild<TStringGrid*>("StringGrid4");
    auto* grid5 = form3->findChild<TStringGrid*>("StringGrid5");
    QVERIFY(grid4 && grid5);
    // The component grids stay hidden until a deck has loaded.
    QVERIFY(grid4->isHidden() && grid5->isHidden());

    // Cancel, then a file that does not exist: nothing happens.
    dialogs.fileAnswers = {"", (dir_->path() / "missing").c_str()};
    form1->findChild<QToolButton*>("BitBtn16")->click();
    form1->findChild<QAction*>("indta1")->trigger();
    QVERIFY(grid4->isHidden());
    QCOMPARE(dialogs.asked[0].title, QStringLiteral("Открываем файл Типа Inpup for Relap"));
    QCOMPARE(dialogs.asked[0].text, QStringLiteral("/proposed/indta"));

    const QString deck = QString::fromStdString((dir_->path() / "indta").string());
    dialogs.fileAnswers = {deck};
    form1->findChild<QToolButton*>("BitBtn16")->click();
    QVERIFY(dialogs.Messages().empty());
    QCOMPARE(form1->Document.Files.DeckFileName, deck.toStdString());
    // The deck's CRLF line ends appear as plain newlines in the memo.
    QVERIFY(form1->findChild<QPlainTextEdit*>("Memo1")->toPlainText().startsWith(
        "= test deck\n2000000"));
    QVERIFY(grid4->isVisibleTo(form3) && grid5->isVisibleTo(form3));
    // Rows come in component-number order (100, 200, 11001), not in deck order, and the heat
    // structure uses its number as its name.
    const TTableRows components = {{"№№", "Имя", "Тип"},
                                   {"100", "one pipe", "pipe"},
                                   {"200", "two", "branch"},
                                   {"11001", "11001", "HeatStruct"}};
    QCOMPARE(CellTexts(grid4->Table()), components);
    // After loading, the first component row is selected.
    QCOMPARE(grid4->Row(), 1);
    QCOMPARE(grid5->RowCount(), 2);
    QCOMPARE(grid5->Cell(3, 1), std::string("200   0"));
    QCOMPARE(form1->Document.ComponentModel.Components.size(), size_t(3));
    QCOMPARE(grid4->columnWidth(0), 60);

    // The next dialog proposes the deck just opened, and the next start remembers it.
    dialogs.fileAnswers = {""};
    form1->indta1Click();
    QCOMPARE(dialogs.asked.back().text, deck);
    form1->close();
    // The second start reads the vkt.cfg that close() wrote, so it remembers the deck loaded last.
    test::TScriptedDialogs again;
    auto second = Start(again);
    QCOMPARE(second->Document.Files.DeckFileName, deck.toStdString());
    QCOMPARE(second->Document.Files.RequestFileName, std::string("/r"));
  }

  void anUnreadableDeckIsReportedAndTheProgramCarriesOn() {
    test::WriteBytes(dir_->path() / "vkt.cfg", "");
    std::filesystem::create_directory(dir_->path() / "folder");
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    // A folder is no deck: nothing happens.
    dialogs.fileAnswers = {QString::fromStdString((dir_->path() / "folder").string())};
    form1->findChild<QAction*>("indta1")->trigger();
    QVERIFY(dialogs.Messages().empty());
    // A file without read access (root reads everything, so use a dangling link).
    std::filesystem::create_symlink(dir_->path() / "gone", dir_->path() / "link");
    // The target is written and then removed only after the answer is queued, leaving the link
    // dangling when the action runs.
    test::WriteBytes(dir_->path() / "gone", "x");
    dialogs.fileAnswers = {QString::fromStdString((dir_->path() / "link").string())};
    std::filesystem::remove(dir_->path() / "gone");
    form1->findChild<QAction*>("indta1")->trigger();
    QVERIFY(dialogs.Messages().empty());  // a missing file ends the command silently
  }

  void deckTextsAndWhatAFileThatIsNoDeckGives() {
    test::WriteBytes(dir_->path() / "vkt.cfg", "");
    test::WriteBytes(dir_->path() / "one", "= one\n1000000 first pipe\n1000001 2\n.\n");
    test::WriteBytes(dir_->path() / "two",
                     "= two\n2000000 second branch\n2100000 j sngljun\n"
                     "2100101 200010000 200000000 0.1\n.\n");
    test::WriteBytes(dir_->path() / "notes", "just some words\nno cards here\n");
    // The length is given explicitly because the literal contains zero bytes, which would cut a
    // plain C-string constructor short.
    test::WriteBytes(dir_->path() / "binary", std::string("\x7f"
                                                          "ELF\x02\x01\0\0data",
                                                          13));
    auto path = [this](const char* name) {
      return QString::fromStdString((dir_->path() / name).string());
    };
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    auto* memo = form1->findChild<QPlainTextEdit*>("Memo1");
    QVERIFY(QFontInfo(memo->font()).fixedPitch());  // card columns line up
    QCOMPARE(form1->StringGrid1->RowCount(), 1);    // the animation table: one empty cell
    QCOMPARE(form1->StringGrid1->model()->columnCount(), 1);

    TForm3* form3 = form1->Form3();
    dialogs.fileAnswers = {path("one")};
    test::Click(form1->BitBtn16);
    // Selecting a component row titles Label11 with that component's number and name.
    test::ClickCell(form3->StringGrid4, 1);
    QCOMPARE(form3->Label11->text(), QStringLiteral("Связи компоненты № 100 ( first )"));
    // A second deck: the title follows what is shown now.
    dialogs.fileAnswers = {path("two")};
    test::Click(form1->BitBtn16);
    QCOMPARE(form3->Label11->text(), QStringLiteral("Связь компонента"));
    QCOMPARE(form3->StringGrid4->Cell(0, 1), std::string("200"));
    QVERIFY(dialogs.Messages().empty());

    // A binary file is not read: the deck shown stays.
    dialogs.fileAnswers = {path("binary")};
    test::Click(form1->BitBtn16);
    // The whole path appears inside the message, and the earlier deck remains in the memo and the
    // grid.
    QCOMPARE(dialogs.Messages().back().text,
             QStringLiteral("Файл ") + path("binary") +
                 QStringLiteral(" - не входной файл RELAP5: в нём двоичные данные. Прежняя "
                                "модель оставлена."));
    QCOMPARE(dialogs.Messages().back().title, QStringLiteral("Ошибка"));
    QVERIFY(memo->toPlainText().startsWith("= two"));
    QCOMPARE(form3->StringGrid4->Cell(0, 1), std::string("200"));

    // A text without cards is shown, and the user is told that it holds no component.
    dialogs.fileAnswers = {path("notes")};
    test::Click(form1->BitBtn16);
    QCOMPARE(dialogs.Messages().back().text,
             QStringLiteral("В файле ") + path("notes") +
                 QStringLiteral(" не найдено ни одной компоненты RELAP5."));
    QVERIFY(memo->toPlainText().startsWith("just some words"));
    // The text is shown in the memo even though the model is left with no components.
    QCOMPARE(form1->Document.ComponentModel.Components.size(), size_t(0));
  }

  void aboutOpensANewWindowEachTime() {
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    QAction* about = form1->findChild<QAction*>("N6");
    QVERIFY(about);
    // Each trigger creates a separate TForm2 child of the main form rather than reusing the
    // earlier one.
    about->trigger();
    about->trigger();
    const auto windows = form1->findChildren<TForm2*>();
    QCOMPARE(windows.size(), 2);
    for (TForm2* window : windows) {
      QVERIFY(window->isVisible());
      QCOMPARE(window->windowTitle(), QStringLiteral("About..."));
      auto* memo = window->findChild<QPlainTextEdit*>("Memo1");
      QVERIFY(memo->isReadOnly());
      const QStringList lines = memo->toPlainText().split('\n');
      QCOMPARE(lines.size(), 14);
      QCOMPARE(lines[0], QStringLiteral("Программа TELK"));
      QCOMPARE(lines[4], QStringLiteral("рассчитываемых с применением кода Relap5/modх.x"));
      QCOMPARE(lines[13], QStringLiteral(" "));
      // Every line fits: none wraps onto a line of its own.
      QApplication::processEvents();
      // Each text block must be laid out on a single line, which the processEvents call above
      // makes possible.
      for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QCOMPARE(block.layout()->lineCount(), 1);
    }
    // Closing only hides an About window; the main form still owns both afterwards.
    windows[0]->close();
    QVERIFY(!windows[0]->isVisible());
    QCOMPARE(form1->findChildren<TForm2*>().size(), 2);
  }

  void frameMenuPagesAndMinimumSize() {
    test::TScriptedDialogs dialogs;
    auto form1 = Start(dialogs);
    QCOMPARE(form1->windowTitle(), QStringLiteral("TELK. Version 02.000 30.01.200   Betta"));
    auto* pages = form1->findChild<QTabWidget*>("PageControl1");
    const QStringList captions = {
        "Общее", "События", "Запрос и RSTPLT", "Предварительный просмотр", "Сводка", "Профили"};
    QCOMPARE(pages->count(), captions.size());
    QCOMPARE(pages->currentIndex(), 0);
    for (int i = 0; i < captions.size(); ++i) QCOMPARE(pages->tabText(i), captions[i]);
    QCOMPARE(form1->findChild<QToolButton*>("BitBtn16")->toolTip(),
             QStringLiteral("Загрузка \"Indta\""));
    // Each button asks one file question that the empty answer list cancels, so exactly three are
    // recorded.
    for (const char* button : {"BitBtn18", "BitBtn25", "BitBtn32"}) {
      QVERIFY(form1->findChild<QToolButton*>(button)->isEnabled());
      form1->findChild<QToolButton*>(button)->click();  // cancelled dialogs, or nothing
    }
    QCOMPARE(dialogs.asked.size(), size_t(3));
    QCOMPARE(dialogs.asked[1].title, QStringLiteral("Открываем файл Типа MODEL"));
    QCOMPARE(dialogs.asked[2].title, QStringLiteral("Сохраняем в файл типа MODEL"));

    // A resize below the minimum is clamped, so the request for 700x500 leaves the window at
    // 800x600.
    form1->resize(700, 500);
    QCOMPARE(form1->size(), QSize(800, 600));
    pages->setCurrentIndex(1);
    QApplication::processEvents();
    auto* panel = form1->findChild<QWidget*>("Panel2");
    // The track bar fills the panel except for 20 pixels, which holds only once the page is shown
    // and its layout has run.
    QCOMPARE(form1->findChild<QSlider*>("TrackBar1")->width(), panel->width() - 20);
    QVERIFY(form1->findChild<QPlainTextEdit*>("Memo1")->isReadOnly());

    QCOMPARE(form1->Form3()->windowTitle(), QStringLiteral("Компоненты модели"));
    QCOMPARE(form1->Form4()->windowTitle(), QStringLiteral("Построение TELK"));
    // Closing a tool window only minimises it.
    form1->Form3()->close();
    QVERIFY(form1->Form3()->isVisible());
  }
};

}  // namespace telk

// QTEST_MAIN provides main(), which creates the QApplication and runs the slots; the moc include
// is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(telk::MainWindowTest)
#include "mainwindow_test.moc"
