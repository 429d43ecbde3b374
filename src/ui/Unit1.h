#pragma once

#include <QMainWindow>
#include <filesystem>
#include <functional>
#include <memory>

#include "document/document.h"

class QAction;
class QPlainTextEdit;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace telk {

class TForm3;
class TForm4;
class TEventsPage;
class TPreviewPage;
class TSummaryPage;
class TProfilePage;
class TRequestPage;
class TStringGrid;
class TUserDialogs;
class TPageServices;

// The main window: four pages and the menu, over the document of the user's work.
class TForm1 final : public QMainWindow {
  Q_OBJECT
 public:
  // Builds the window and reads the configuration file of the working folder.
  explicit TForm1(TUserDialogs& dialogs, QWidget* parent = nullptr);
  ~TForm1() override;

  // Runs a command; an error that escapes it is shown in a message box and the program
  // carries on.
  void RunCommand(const std::function<void()>& command);
  // The command as a slot for a control's signal, run as RunCommand runs it.
  std::function<void()> Command(std::function<void()> command);

  // The components window and the model builder window, made with the main window.
  TForm3* Form3() const { return form3_; }
  TForm4* Form4() const { return form4_; }

  // Commands.
  void OpenDeckFile();
  void ShowAbout();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void indta1Click() { OpenDeckFile(); }  // меню «Филе»: "Открыть indta"
  void N6Click() { ShowAbout(); }         // меню «Хелп»: "О програме"
  // Shows the schematic as it is now.
  void RepaintSchematic();
  // The preview page, drawing the data table's column (1 the first variable).
  void ShowCurveOfColumn(int column);
  // A new picture (a whole plant laid out, a model file loaded): drawn fitted again.
  void SchematicReplaced();

  // Shows the animation table anew after it was replaced.
  void ShowAnimationTable();
  // The data table has gained rows (a followed plot file grew): the animation table takes
  // them when it was transferred from it, the preview's curves extend.
  void DataTableGrew();
  // The data table was read anew: the preview draws its curves from the new one.
  void DataTableReplaced();
  // A page made a new data table (read from a plot file, a column added): the document
  // takes it and every view shows it.
  void ReplaceDataTable(const TDataTable& table);
  // What the followed plot file gained, read into the document's data table; every view told.
  void ReadFollowedFile();
  // "Перенести данные": the data table's rows become the animation table.
  void TransferToAnimation();
  // The animation shows time t (the profiles may follow it).
  void AnimationTimeShown(double t);

  TDocument Document;

  // Controls named as users' scripts and tests know them.
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  TEventsPage* TabSheet2 = nullptr;
  TRequestPage* TabSheet4 = nullptr;
  TPreviewPage* TabSheet5 = nullptr;
  TSummaryPage* TabSheetSummary = nullptr;
  TProfilePage* TabSheetProfiles = nullptr;
  QToolButton* BitBtn16 = nullptr;
  QToolButton* BitBtn18 = nullptr;
  QToolButton* BitBtn32 = nullptr;
  QToolButton* BitBtn25 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TStringGrid* StringGrid3 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QPlainTextEdit* Memo2 = nullptr;
  QAction* indta1 = nullptr;
  QAction* N6 = nullptr;
  QAction* OpenModelItem = nullptr;
  QAction* SaveModelItem = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;  // FormResize
  void closeEvent(QCloseEvent* event) override;    // FormClose

 private:
  void CreateToolWindows();
  void CreateMenu();
  void ConnectPages();
  QWidget* CreateGeneralPage();
  QWidget* CreateEventsPage();
  QWidget* CreateRequestPage();
  QWidget* CreatePreviewPage();
  QWidget* CreateSummaryPage();
  QWidget* CreateProfilePage();
  void ReadConfigurationAtStart();
  void WriteConfigurationAtClose();

  TUserDialogs& dialogs_;
  std::unique_ptr<TPageServices> services_;  // what the pages ask of the program
  TForm3* form3_ = nullptr;
  TForm4* form4_ = nullptr;
};

// Creates the main window, then the components window and the model builder window
// beside it, and shows all three.
std::unique_ptr<TForm1> CreateMainWindows(TUserDialogs& dialogs);

}  // namespace telk
