/*
 * Builds the program's main window: a tab control of six pages over the shared TDocument, a file
 * menu and a help menu, and the two tool windows TForm3 and TForm4, which are made first as its
 * children. Every handler goes through Command or RunCommand, which hand the work to TPageServices
 * so that an error escaping it is reported instead of ending the program. Pages never call each
 * other: ConnectPages routes their signals to window functions such as ReplaceDataTable or
 * DataTableGrew, which then tell each view in turn. The file names of the configuration are read
 * from the working folder at construction and written back to the start folder when the window
 * closes.
 */
#include "ui/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

#include "deck/componenttable.h"
#include "deck/deckreader.h"
#include "schematic/modelfile.h"
#include "shell/codepage.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"
#include "ui/controls.h"
#include "ui/datatablepanel.h"
#include "ui/eventspage.h"
#include "ui/pageservices.h"
#include "ui/previewpage.h"
#include "ui/profilepage.h"
#include "ui/programicon.h"
#include "ui/qtbridge.h"
#include "ui/requestpage.h"
#include "ui/stringgrid.h"
#include "ui/summarypage.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// The smallest window size, used both by setMinimumSize and by the floor that resizeEvent
// restores.
constexpr int kMinimumWidth = 800;
constexpr int kMinimumHeight = 600;

// A named child panel whose width stays fixed as the window grows, so on the general page the tool
// strip and animation grid keep 401 pixels while the text view takes the rest.
QWidget* FixedWidthPanel(const QString& name, int width, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  panel->setFixedWidth(width);
  return panel;
}

// The large buttons of the "Общее" tool strip.
QToolButton* ToolStripButton(const char* name, const QString& hint, QStyle::StandardPixmap glyph,
                             QWidget* parent) {
  QToolButton* button = GlyphButton(name, hint, glyph, parent);
  button->setIconSize(QSize(32, 32));
  button->setFixedSize(64, 64);
  return button;
}

}  // namespace

// Document is declared before dialogs_ and services_, so it is built first and services_ can take
// a reference to it; the locale's decimal separator is passed in to fix how the document writes
// and reads numbers.
TForm1::TForm1(TUserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      Document(LocaleDecimalSeparator()),
      dialogs_(dialogs),
      services_(std::make_unique<TPageServices>(Document, dialogs)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("TELK. Version 02.000 30.01.200   Betta"));
  setWindowIcon(ProgramIcon());
  setFont(WindowFont());
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setGeometry(241, 125, 975, 809);

  // The tool windows are made before any page or menu, so form3_ and form4_ are set before any
  // signal can reach a handler that uses them.
  CreateToolWindows();
  CreateMenu();
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->addTab(CreateGeneralPage(), QStringLiteral("Общее"));
  PageControl1->addTab(CreateEventsPage(), QStringLiteral("События"));
  PageControl1->addTab(CreateRequestPage(), QStringLiteral("Запрос и RSTPLT"));
  PageControl1->addTab(CreatePreviewPage(), QStringLiteral("Предварительный просмотр"));
  PageControl1->addTab(CreateSummaryPage(), QStringLiteral("Сводка"));
  PageControl1->addTab(CreateProfilePage(), QStringLiteral("Профили"));
  PageControl1->setCurrentIndex(0);
  setCentralWidget(PageControl1);
  // ConnectPages must run after every page exists, since it takes the addresses of TabSheet2,
  // TabSheet4, TabSheet5, TabSheetSummary and TabSheetProfiles.
  ConnectPages();

  // Read last and inside RunCommand, so a failure is shown as a message over an already built
  // window; the file names it sets are where the file dialogs start.
  ReadConfigurationAtStart();
}

TForm1::~TForm1() {
  // The pages show the document: they go while it is still there.
  delete takeCentralWidget();
}

void TForm1::RunCommand(const std::function<void()>& command) { services_->RunCommand(command); }

// The tool windows stay beside the main window for the whole run; what they change in the
// picture reaches the events page here.
void TForm1::CreateToolWindows() {
  // form4_ comes first because TForm3 keeps a reference to it as its builder.
  form4_ = new TForm4(*services_, this);
  form3_ = new TForm3(*services_, *form4_, this);
  // Both tool windows raise the same two signals: a change only repaints the events page's
  // schematic, while a replacement also resets the view so that the new picture is fitted.
  connect(form3_, &TForm3::SchematicChanged, this, [this] { RepaintSchematic(); });
  connect(form3_, &TForm3::SchematicReplaced, this, [this] { SchematicReplaced(); });
  connect(form4_, &TForm4::SchematicChanged, this, [this] { RepaintSchematic(); });
  connect(form4_, &TForm4::SchematicReplaced, this, [this] { SchematicReplaced(); });
}

void TForm1::CreateMenu() {
  // The file menu runs the same commands as the general page's tool strip: a deck opens through
  // indta1Click, and models open and save through form4_.
  QMenu* file = menuBar()->addMenu(QStringLiteral("Филе"));
  indta1 = file->addAction(QStringLiteral("Открыть indta"));
  indta1->setObjectName(QStringLiteral("indta1"));
  connect(indta1, &QAction::triggered, this, Command([this] { indta1Click(); }));
  OpenModelItem = file->addAction(QStringLiteral("открыть модель"));
  OpenModelItem->setObjectName(QStringLiteral("OpenModelItem"));
  connect(OpenModelItem, &QAction::triggered, this, Command([this] { form4_->OpenModelFile(); }));
  file->addAction(QStringLiteral("открыть данные"))->setObjectName(QStringLiteral("OpenDataItem"));
  SaveModelItem = file->addAction(QStringLiteral("Записать модель"));
  SaveModelItem->setObjectName(QStringLiteral("SaveModelItem"));
  connect(SaveModelItem, &QAction::triggered, this, Command([this] { form4_->SaveModelFile(); }));

  QMenu* help = menuBar()->addMenu(QStringLiteral("Хелп"));
  N6 = help->addAction(QStringLiteral("О програме"));
  N6->setObjectName(QStringLiteral("N6"));
  connect(N6, &QAction::triggered, this, Command([this] { N6Click(); }));
}

QWidget* TForm1::CreateGeneralPage() {
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto* layout = new QHBoxLayout(TabSheet1);
  layout->setContentsMargins(0, 0, 0, 0);

  QWidget* left = FixedWidthPanel(QStringLiteral("GeneralLeftPanel"), 401, TabSheet1);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QWidget(left);
  tools->setObjectName(QStringLiteral("GeneralToolStrip"));
  // A fixed height keeps the two-row grid of 64-pixel buttons from stretching; the animation grid
  // below takes the remaining height.
  tools->setFixedHeight(208);
  auto* toolLayout = new QGridLayout(tools);
  BitBtn16 = ToolStripButton("BitBtn16", QStringLiteral("Загрузка \"Indta\""),
                             QStyle::SP_DialogOpenButton, tools);
  BitBtn18 = ToolStripButton("BitBtn18", QStringLiteral("Загрузка модели TELK"),
                             QStyle::SP_DirOpenIcon, tools);
  BitBtn32 = ToolStripButton("BitBtn32", QStringLiteral("Открыть данные по анимации модели TELK"),
                             QStyle::SP_FileDialogContentsView, tools);
  BitBtn25 = ToolStripButton("BitBtn25", QStringLiteral("Сохранение модели TELK"),
                             QStyle::SP_DialogSaveButton, tools);
  toolLayout->addWidget(BitBtn16, 0, 0);
  toolLayout->addWidget(BitBtn18, 0, 1);
  toolLayout->addWidget(BitBtn32, 0, 2);
  toolLayout->addWidget(BitBtn25, 1, 1);
  connect(BitBtn16, &QToolButton::clicked, this, Command([this] { indta1Click(); }));
  connect(BitBtn18, &QToolButton::clicked, this, Command([this] { form4_->OpenModelFile(); }));
  connect(BitBtn25, &QToolButton::clicked, this, Command([this] { form4_->SaveModelFile(); }));
  leftLayout->addWidget(tools);

  StringGrid1 = new TStringGrid(left);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  // The grid is given the address of the document's animation table; ShowAnimationTable and
  // DataTableGrew later refresh it from that same table.
  StringGrid1->ShowTable(&Document.AnimationTable, 0);
  leftLayout->addWidget(StringGrid1, 1);
  layout->addWidget(left);

  Memo1 = new QPlainTextEdit(TabSheet1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->setFont(FixedPitchFont());  // card columns line up
  // With no wrapping and both scroll bars always on, each deck line stays on one screen line.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(Memo1, 1);

  // The line buffer and a grid that the deck reader resets: never shown.
  Memo2 = new QPlainTextEdit(TabSheet1);
  Memo2->setObjectName(QStringLiteral("Memo2"));
  Memo2->hide();
  StringGrid3 = new TStringGrid(TabSheet1);
  StringGrid3->setObjectName(QStringLiteral("StringGrid3"));
  // One empty row of three cells gives the hidden grid a defined shape before any deck is read.
  StringGrid3->SetRows({{"", "", ""}}, 0);
  StringGrid3->hide();
  return TabSheet1;
}

QWidget* TForm1::CreateEventsPage() {
  // Each page is made without a parent; addTab in the constructor reparents it to PageControl1,
  // and the pointer is kept so that ConnectPages and the data-table functions can reach it.
  TabSheet2 = new TEventsPage(*services_);
  return TabSheet2;
}

QWidget* TForm1::CreateRequestPage() {
  TabSheet4 = new TRequestPage(*services_);
  return TabSheet4;
}

QWidget* TForm1::CreatePreviewPage() {
  TabSheet5 = new TPreviewPage(*services_);
  return TabSheet5;
}

QWidget* TForm1::CreateSummaryPage() {
  TabSheetSummary = new TSummaryPage(*services_);
  return TabSheetSummary;
}

QWidget* TForm1::CreateProfilePage() {
  TabSheetProfiles = new TProfilePage(*services_);
  return TabSheetProfiles;
}

// What a page changed reaches the others here: each change one function of the window
// that tells every view (an error of one view is reported and the others still hear).
void TForm1::ConnectPages() {
  // Each page signal is wrapped in RunCommand, so an error thrown by the window function is
  // reported and the page that sent the signal carries on.
  connect(TabSheet2, &TEventsPage::TimeShown, this,
          [this](double t) { RunCommand([this, t] { AnimationTimeShown(t); }); });
  // A volume picked on the events page is shown in the model builder first, then its series is
  // selected on the profiles page.
  connect(TabSheet2, &TEventsPage::VolumePicked, this, [this](int series, int volume) {
    RunCommand([this, series, volume] {
      form4_->PickVolume(series, volume);
      TabSheetProfiles->SeriesPicked(series);
    });
  });
  // New data tables come from two pages, the request page's table panel and the preview page, and
  // both end in ReplaceDataTable.
  connect(
      TabSheet4->DataTablePanel, &TDataTablePanel::DataTableMade, this,
      [this](const TDataTable& table) { RunCommand([this, &table] { ReplaceDataTable(table); }); });
  connect(TabSheet5, &TPreviewPage::DataTableMade, this, [this](const TDataTable& table) {
    RunCommand([this, &table] { ReplaceDataTable(table); });
  });
  // These signals carry no arguments, so Command can wrap the window function directly.
  connect(TabSheet4->DataTablePanel, &TDataTablePanel::FollowedFileChanged, this,
          Command([this] { ReadFollowedFile(); }));
  connect(TabSheet4->DataTablePanel, &TDataTablePanel::TransferToAnimationAsked, this,
          Command([this] { TransferToAnimation(); }));
  connect(TabSheetSummary, &TSummaryPage::CurveWanted, this,
          [this](int column) { RunCommand([this, column] { ShowCurveOfColumn(column); }); });
}

void TForm1::AnimationTimeShown(double t) { TabSheetProfiles->AnimationTimeShown(t); }

// The column counts from 1, so column 1 is row 0 of ListBox14. The list is filled on demand when
// it is empty. A column outside 1..count, such as 0 or any column while the list is still empty,
// leaves the current page unchanged. For example, column 3 with five variables selects row 2,
// switches to the preview page and draws that variable.
void TForm1::ShowCurveOfColumn(int column) {
  if (TabSheet5->ListBox14->count() == 0) TabSheet5->RefreshVariableList();
  if (column < 1 || column > TabSheet5->ListBox14->count()) return;
  PageControl1->setCurrentWidget(TabSheet5);
  TabSheet5->ListBox14->setCurrentRow(column - 1);
  TabSheet5->DrawPickedVariable();
}

// ReadConfiguration looks in the working folder; when it yields nothing, every file name defaults
// to that folder. StartDirectory is taken afterwards with errors ignored, so a failing
// current_path leaves it empty instead of throwing.
void TForm1::ReadConfigurationAtStart() {
  RunCommand([this] {
    const std::filesystem::path here = std::filesystem::current_path();
    if (auto files = ReadConfiguration(here)) {
      Document.Files = std::move(*files);
    } else {
      dialogs_.Message(QStringLiteral("Файл конфигурации vkt.cfg не найден. Ура!"),
                       QStringLiteral("Поздравления"));
      const std::string folder = here.string();
      // Five entries, each set to the start folder.
      Document.Files = {folder, folder, folder, folder, folder};
    }
  });
  std::error_code ignored;
  Document.StartDirectory = std::filesystem::current_path(ignored);
}

// Running inside RunCommand means a folder that cannot be entered or a file that cannot be written
// is reported, and the close still goes on.
void TForm1::WriteConfigurationAtClose() {
  RunCommand([this] {
    // A file dialog may have moved the working folder; the file stays where we started.
    std::filesystem::current_path(Document.StartDirectory);
    WriteConfiguration(Document.StartDirectory, Document.Files);
  });
}

// The configuration is written first, while the document's file names are still those of this run.
void TForm1::closeEvent(QCloseEvent* event) {
  WriteConfigurationAtClose();
  event->accept();
  // The program ends with its main window: the tool windows go with it.
  for (QWidget* tool : {static_cast<QWidget*>(form3_), static_cast<QWidget*>(form4_)}) {
    if (tool != nullptr) tool->hide();
  }
  QCoreApplication::quit();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A size below the minimum is raised only in the direction that falls short: 700 by 900 becomes
  // 800 by 900.
  if (width() < kMinimumWidth || height() < kMinimumHeight) {
    resize(std::max(width(), kMinimumWidth), std::max(height(), kMinimumHeight));
  }
  // The events page lays out its panels as it resizes, the track bar 20 pixels narrower.
}

// A cancelled dialog, a missing file or a folder leaves everything unchanged. Otherwise the chosen
// path is stored before the content is checked, so it is kept even if the file proves binary.
void TForm1::OpenDeckFile() {
  const QString path = dialogs_.OpenFileName(QStringLiteral("Открываем файл Типа Inpup for Relap"),
                                             ToQString(Document.Files.DeckFileName));
  const QFileInfo chosen(path);
  if (path.isEmpty() || !chosen.exists() || chosen.isDir()) return;
  Document.Files.DeckFileName = ToStdString(chosen.absoluteFilePath());

  std::string bytes = ReadFileBytes(std::filesystem::path(Document.Files.DeckFileName));
  // A binary file is refused before anything is cleared, so the previous model, its cards and the
  // tool window's tables stay as they were.
  if (LooksBinary(bytes)) {
    dialogs_.Message(QStringLiteral("Файл ") + path +
                         QStringLiteral(" - не входной файл RELAP5: в нём двоичные данные. "
                                        "Прежняя модель оставлена."),
                     QStringLiteral("Ошибка"));
    return;
  }

  // Clearing before parsing means that an exception from the steps below leaves an empty model
  // rather than a mix of the old and new ones; ResetTables empties the tool window's grids to
  // match.
  Document.ComponentModel.Clear();
  Document.DeckCards.reset();
  form3_->ResetTables();
  TextLines lines = SplitLines(DecodeFileText(std::move(bytes)));
  Memo1->setPlainText(ToQStringList(lines).join('\n'));
  TDeck deck = ParseDeck(std::move(lines));
  SortComponentTable(deck.ComponentTable);
  Document.ComponentModel = std::move(deck.Model);
  // DeckCards is built from the model's DeckText, so it can only be set after the parsed model has
  // been moved into the document.
  Document.DeckCards.emplace(Document.ComponentModel.DeckText);
  // Emptiness is judged before the tables are moved to TForm3. A deck with no components and no
  // junctions still shows its text and empty tables, and the warning comes afterwards.
  const bool empty =
      Document.ComponentModel.Components.empty() && Document.ComponentModel.Junctions.empty();
  form3_->ShowDeckTables(std::move(deck.ComponentTable), std::move(deck.JunctionTable));
  if (empty) {
    dialogs_.Message(QStringLiteral("В файле ") + path +
                         QStringLiteral(" не найдено ни одной компоненты RELAP5."),
                     QStringLiteral("Внимание"));
  }
}

void TForm1::ShowAnimationTable() {
  StringGrid1->ShowTable(&Document.AnimationTable, 0);
  StringGrid1->FitColumnsToContents();
}

// rows is the animation table's count before TakeNewRows. For example, with 10 rows before the
// append, RowsAppended gets 10. The grid and the events page hear only when the animation table
// took rows, while the preview, summary and profiles pages are told every time.
void TForm1::DataTableGrew() {
  const int rows = static_cast<int>(Document.AnimationTable.RowCount());
  if (Document.AnimationTable.TakeNewRows(Document.DataTable)) {
    StringGrid1->RowsAppended(rows);
    TabSheet2->AnimationTableGrew();
  }
  TabSheet5->DataTableChanged();
  TabSheetSummary->DataTableGrew();
  TabSheetProfiles->DataTableChanged();
}

// The animation table and its grid are left alone here; only the views of the data table hear.
void TForm1::DataTableReplaced() {
  TabSheet5->DataTableChanged();
  TabSheetSummary->DataTableReplaced();
  TabSheetProfiles->DataTableChanged();
}

void TForm1::ReplaceDataTable(const TDataTable& table) {
  Document.DataTable = table;  // shares the values
  // The request page's panel is refreshed even when the table came from the preview page, so both
  // pages show the same table.
  TabSheet4->DataTablePanel->ShowDataTable();
  DataTableReplaced();
}

// Document.Follow must be set. rows is the data table's count before Refresh, so ShowRowsAppended
// receives the first new row. If Refresh throws, following stops before the error goes on to
// RunCommand. Nothing new returns at once, so WatchFollowedFile is called again only after
// Appended or Refilled.
void TForm1::ReadFollowedFile() {
  const int rows = static_cast<int>(Document.DataTable.RowCount());
  TFollowedFill::TRefresh refresh = TFollowedFill::TRefresh::Nothing;
  try {
    refresh = Document.Follow->Refresh(Document.DataTable);
  } catch (...) {
    TabSheet4->DataTablePanel->StopFollowing();
    throw;
  }
  switch (refresh) {
    case TFollowedFill::TRefresh::Nothing:
      return;
    case TFollowedFill::TRefresh::Appended:
      TabSheet4->DataTablePanel->ShowRowsAppended(rows);
      DataTableGrew();
      break;
    case TFollowedFill::TRefresh::Refilled:
      TabSheet4->DataTablePanel->ShowDataTable();
      DataTableReplaced();
      break;
  }
  TabSheet4->DataTablePanel->WatchFollowedFile();
}

void TForm1::TransferToAnimation() {
  // The animation table is replaced whole by the data table's data rows, then its grid is shown
  // again and its columns fitted.
  Document.AnimationTable = Document.DataTable.DataRowsOnly();
  ShowAnimationTable();
}

void TForm1::RepaintSchematic() { TabSheet2->PaintBox3Paint(); }

// The view is reset before the repaint, so the events page fits the new picture instead of keeping
// the old view.
void TForm1::SchematicReplaced() {
  Document.View.Reset();
  RepaintSchematic();
}

void TForm1::ShowAbout() {
  // A new About window is made on each call, parented to this window so that Qt deletes it
  // together with the main window.
  auto* about = new TForm2(this);
  about->show();
}

std::function<void()> TForm1::Command(std::function<void()> command) {
  return services_->Command(std::move(command));
}

// The caller owns the main window; the two tool windows are its children and are deleted with it.
std::unique_ptr<TForm1> CreateMainWindows(TUserDialogs& dialogs) {
  auto form1 = std::make_unique<TForm1>(dialogs);
  form1->show();
  form1->Form3()->show();
  form1->Form4()->show();
  return form1;
}

}  // namespace telk
