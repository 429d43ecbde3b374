// Every control that carries a command, driven as a user drives it: found by its name,
// clicked or keyed, its dialogs answered, and its effect checked as the user would see it.
// A control that is not connected to its command fails its row.

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>
#include <functional>

#include "plotfilebuilder.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/eventspage.h"
#include "ui/previewpage.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {
namespace {

using namespace test;

// Two pipes joined by a junction, and a heat structure on the first one.
constexpr const char* kDeck =
    "= two pipes\n"
    "1000000 p1 pipe\n1000001 3\n1000301 1.0 3\n1000701 0.0 3\n"
    "1500000 j sngljun\n1500101 100010000 200000000 0.1\n"
    "2000000 p2 pipe\n2000001 2\n2000301 2.0 2\n2000701 1.0 2\n"
    "11001000 3 4 2 0 0.1\n11001501 100010000 10000 1 0 1.0 3\n.\n";

// Extends the window fixture with the deck and plot files and with steps that chain user actions;
// each step builds on an earlier one (OnePipe, TwoPipes; ReadyToPlay, Playing, Previewing,
// NewSetThenPick, CurveSet), so a case's prepare can start from any of them.
class TProgram : public TWindowFixture {
 public:
  TForm1* Form() { return form1.get(); }

  // Start runs first so the temporary directory exists before the deck "indta" and the plot file
  // "rstplt" are written into it.
  void StartWithFiles() {
    Start();
    WriteBytes(dir->path() / "indta", kDeck);
    TPlotFileBuilder b;
    // Ten variables (time, five voidg, three httemp, one p), matched by the ten values of each
    // record below.
    b.VariableList({{"time", 0},
                    {"voidg", 200010000},
                    {"voidg", 200020000},
                    {"voidg", 100010000},
                    {"voidg", 100020000},
                    {"voidg", 100030000},
                    {"httemp", 100100101},
                    {"httemp", 100100201},
                    {"httemp", 100100301},
                    {"p", 100010000}});
    // Five records for t = 0 to 4: voidg is 0.25·t, httemp is 300 + t and up, p is 1e5·(t + 1); at
    // t = 4, p is 500000, the value the data checks look for.
    for (int t = 0; t <= 4; ++t) {
      const float v = 0.25f * static_cast<float>(t);
      b.PlotRecord({static_cast<float>(t), v, v, v, v, v, 300.0f + t, 301.0f + t, 302.0f + t,
                    1e5f * static_cast<float>(t + 1)});
    }
    WriteBytes(dir->path() / "rstplt", b.Bytes());
  }

  void OpenDeck() {
    dialogs.fileAnswers = {Path("indta")};
    Click("BitBtn16");
  }
  // Row 0 is skipped as the header; every row whose first cell equals the number is clicked.
  void PickComponent(const std::string& number) {
    auto* grid = Find<TStringGrid>("StringGrid4");
    for (int r = 1; r < grid->RowCount(); ++r) {
      if (grid->Cell(0, r) == number) ClickCell(grid, r);
    }
  }
  void Build(const std::string& number) {
    PickComponent(number);
    Click("Button3");
  }
  // Both pipes drawn, the request made from them, the data filled and transferred.
  void ReadyToPlay() {
    // Order matters: open the deck, draw pipe 200 and then 100, build the request from the drawing
    // (BitBtn1), fill the data from rstplt (BitBtn22), then transfer it (BitBtn5).
    OpenDeck();
    Build("200");
    Build("100");
    Click("BitBtn1");
    dialogs.fileAnswers = {Path("rstplt")};
    Click("BitBtn22");
    Click("BitBtn5");
  }
  // The deck open and its pipes drawn, 200 first.
  void OnePipe() {
    OpenDeck();
    Build("200");
  }
  void TwoPipes() {
    OnePipe();
    Build("100");
  }
  void Playing() {
    ReadyToPlay();
    Click("Button4");
  }
  // The preview's variables listed and the one of the row drawn.
  void Previewing(int row) {
    ReadyToPlay();
    Click("Button10");
    ClickItem("ListBox14", row);
  }
  // A curve set of the variable of the first row, and the variable of the second picked.
  void NewSetThenPick(int first, int second) {
    Previewing(first);
    Click("BitBtn35");
    ClickItem("ListBox14", second);
  }
  void CurveSet(int first, int second) {
    NewSetThenPick(first, second);
    Click("BitBtn36");
  }
  void ReadCatalogue() {
    dialogs.fileAnswers = {Path("rstplt")};
    Click("BitBtn20");
  }
  void AddVariable(const QString& text) {
    Type("Edit1", text);
    Click("BitBtn2");
  }
  // Only messages titled "Ошибка" or "TELK" count as errors; messages with any other title are
  // ignored.
  QStringList Errors() const {
    QStringList errors;
    for (const auto& m : dialogs.Messages()) {
      if (m.title == QStringLiteral("Ошибка") || m.title == QStringLiteral("TELK"))
        errors.append(m.text);
    }
    return errors;
  }
  QString LastMessage() const {
    // An empty string when no message has been shown.
    return dialogs.Messages().empty() ? QString() : dialogs.Messages().back().text;
  }
  bool Exists(const char* name) const { return std::filesystem::exists(dir->path() / name); }
};

// One row of the data-driven test: the control name is the row tag, and prepare, act and check run
// in that order, with an error check before act and after check.
struct TControlCase {
  const char* control;
  std::function<void(TProgram&)> prepare;
  std::function<void(TProgram&)> act;
  std::function<void(TProgram&)> check;
};

// Used as prepare when the freshly started program is enough.
void Nothing(TProgram&) {}

template <typename Control>
Control* F(const char* name) {
  return Find<Control>(name);
}

// Texts of the list widget with the given object name, in list order.
QStringList ListItems(const char* name) { return Items(F<QListWidget>(name)); }

// The mouse on the legend or the playback panel: pressed, dragged by `by`, released.
void Drag(QWidget* target, QPoint press, QPoint by) {
  BringForward(target);
  auto send = [target](QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  send(QEvent::MouseButtonPress, press, Qt::LeftButton);
  send(QEvent::MouseMove, press + by, Qt::NoButton);
  send(QEvent::MouseButtonRelease, press + by, Qt::LeftButton);
}

const std::vector<TControlCase>& Cases() {
  // Built once on first use as a function-local static, so the _data function and the test
  // function index the same vector and row indexes stay aligned.
  static const std::vector<TControlCase> cases = {
      // ---- main window
      {"BitBtn16", Nothing, [](TProgram& p) { p.OpenDeck(); },
       [](TProgram&) {
         // Component 100 is on row 1, under the header.
         QCOMPARE(F<TStringGrid>("StringGrid4")->Cell(0, 1), std::string("100"));
         QVERIFY(F<QPlainTextEdit>("Memo1")->toPlainText().startsWith("= two pipes"));
       }},
      {"indta1", Nothing,
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("indta")};
         F<QAction>("indta1")->trigger();
       },
       [](TProgram&) { QCOMPARE(F<TStringGrid>("StringGrid4")->RowCount(), 4); }},
      {"BitBtn25", [](TProgram& p) { p.OnePipe(); },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         Click("BitBtn25");
       },
       [](TProgram& p) {
         QVERIFY(ReadBytes(p.dir->path() / "plant.model").find("p2") != std::string::npos);
       }},
      {"SaveModelItem", [](TProgram& p) { p.OnePipe(); },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         F<QAction>("SaveModelItem")->trigger();
       },
       [](TProgram& p) { QVERIFY(p.Exists("plant.model")); }},
      {"BitBtn18",
       [](TProgram& p) {
         p.OnePipe();
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         Click("BitBtn25");
         // The model is saved and the builder cleared with BitBtn15 (see its case), so loading
         // gives back exactly the one series.
         Click("BitBtn15");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         Click("BitBtn18");
       },
       [](TProgram&) { QCOMPARE(ListItems("ListBox5"), QStringList{"p2  (200)"}); }},
      {"OpenModelItem",
       [](TProgram& p) {
         p.OnePipe();
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         Click("BitBtn25");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("plant.model")};
         // The builder was not cleared first, and after opening it lists two entries.
         F<QAction>("OpenModelItem")->trigger();
       },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox5")->count(), 2); }},
      {"BitBtn32", Nothing, [](TProgram&) { Click("BitBtn32"); },
       [](TProgram& p) { QVERIFY(p.dialogs.asked.empty()); }},
      {"N6", Nothing, [](TProgram&) { F<QAction>("N6")->trigger(); },
       [](TProgram& p) { QCOMPARE(p.Form()->findChildren<TForm2*>().size(), 1); }},

      // ---- request page: catalogue
      {"BitBtn20", Nothing, [](TProgram& p) { p.ReadCatalogue(); },
       [](TProgram&) {
         // Each name appears once and in alphabetical order, although voidg has five columns.
         QCOMPARE(ListItems("ListBox11"), (QStringList{"httemp", "p", "time", "voidg"}));
       }},
      {"ListBox11", [](TProgram& p) { p.ReadCatalogue(); },
       [](TProgram&) { ClickItem("ListBox11", 3); },
       [](TProgram&) {
         QCOMPARE(F<QLineEdit>("Edit1")->text(), QStringLiteral("voidg"));
         // voidg has five codes in the plot file.
         QCOMPARE(F<QListWidget>("ListBox16")->count(), 5);
       }},
      {"ListBox11 keys",
       [](TProgram& p) {
         p.ReadCatalogue();
         ClickItem("ListBox11", 0);
       },
       [](TProgram&) { Key(F<QListWidget>("ListBox11"), Qt::Key_Down); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit1")->text(), QStringLiteral("p")); }},
      {"ListBox16",
       [](TProgram& p) {
         p.ReadCatalogue();
         ClickItem("ListBox11", 3);
       },
       [](TProgram&) { ClickItem("ListBox16", 4); },
       [](TProgram&) {
         // Nine digits, shown whole.
         QCOMPARE(F<QLineEdit>("Edit1")->text(), QStringLiteral("voidg   200020000"));
         auto* codes = F<QListWidget>("ListBox16");
         QVERIFY(codes->fontMetrics().horizontalAdvance("200020000") <= codes->viewport()->width());
       }},
      {"Edit1", [](TProgram& p) { p.ReadCatalogue(); }, [](TProgram&) { Type("Edit1", "vo"); },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox11")->currentRow(), 3); }},
      {"Edit1 Enter", [](TProgram& p) { p.ReadCatalogue(); },
       [](TProgram&) {
         // Enter adds the text as BitBtn2 does; the three spaces become one in the request list.
         Type("Edit1", "p   100010000");
         Key(F<QLineEdit>("Edit1"), Qt::Key_Return);
       },
       [](TProgram&) { QCOMPARE(ListItems("ListBox10"), QStringList{"p 100010000"}); }},
      // ---- request page: the request
      {"BitBtn2", [](TProgram& p) { p.ReadCatalogue(); },
       [](TProgram& p) { p.AddVariable("voidg   100010000"); },
       [](TProgram&) { QCOMPARE(ListItems("ListBox10"), QStringList{"voidg 100010000"}); }},
      {"ListBox10",
       [](TProgram& p) {
         p.ReadCatalogue();
         Type("Edit16", "2");
         p.AddVariable("p   100010000");
         Type("Edit16", "1");
         p.AddVariable("voidg   100010000");
       },
       [](TProgram&) { ClickItem("ListBox10", 0); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit14")->text(), QStringLiteral("2")); }},
      {"BitBtn21",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.AddVariable("voidg   100010000");
         ClickItem("ListBox10", 0);
         // The edited value is applied with BitBtn21; clicking another row and coming back shows
         // that it was stored, not just left in the box.
         Type("Edit14", "3");
       },
       [](TProgram&) { Click("BitBtn21"); },
       [](TProgram&) {
         ClickItem("ListBox10", 1);
         ClickItem("ListBox10", 0);
         QCOMPARE(F<QLineEdit>("Edit14")->text(), QStringLiteral("3"));
       }},
      {"BitBtn3",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.AddVariable("voidg   100010000");
         ClickItem("ListBox10", 0);
       },
       [](TProgram&) { Click("BitBtn3"); },
       [](TProgram&) { QCOMPARE(ListItems("ListBox10"), QStringList{"voidg 100010000"}); }},
      {"BitBtn26",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.AddVariable("voidg   100010000");
       },
       [](TProgram&) { Click("BitBtn26"); },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox10")->count(), 0); }},
      {"BitBtn4",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.AddVariable("voidg   100010000");
       },
       [](TProgram&) { Click("BitBtn4"); },
       [](TProgram&) {
         // p then voidg becomes voidg then p.
         QCOMPARE(ListItems("ListBox10"), (QStringList{"voidg 100010000", "p 100010000"}));
       }},
      {"BitBtn19",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.AddVariable("voidg   100010000");
         ClickItem("ListBox10", 0);
       },
       [](TProgram&) { Click("BitBtn19"); },
       [](TProgram&) {
         QCOMPARE(ListItems("ListBox10"), (QStringList{"voidg 100010000", "p 100010000"}));
       }},
      {"BitBtn1", [](TProgram& p) { p.OnePipe(); }, [](TProgram&) { Click("BitBtn1"); },
       [](TProgram&) {
         // One voidg entry per volume of pipe 200, the only pipe drawn.
         QCOMPARE(ListItems("ListBox10"), (QStringList{"voidg 200010000", "voidg 200020000"}));
       }},
      {"BitBtn23",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("request.i")};
         Click("BitBtn23");
       },
       [](TProgram& p) {
         QVERIFY(ReadBytes(p.dir->path() / "request.i").find("p 100010000") != std::string::npos);
       }},
      {"BitBtn11",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.dialogs.fileAnswers = {p.Path("request.i")};
         Click("BitBtn23");
         Click("BitBtn26");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("request.i")};
         Click("BitBtn11");
       },
       [](TProgram&) { QCOMPARE(ListItems("ListBox10"), QStringList{"p 100010000"}); }},
      // ---- request page: the data
      {"BitBtn22",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         Type("Edit2", "-1");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("rstplt")};
         Click("BitBtn22");
       },
       [](TProgram&) {
         auto* grid = F<TStringGrid>("StringGrid2");
         // Two header rows plus one row per record, t = 0 to 4; row 6 is t = 4, where p is 500000.
         QCOMPARE(grid->RowCount(), 2 + 5);
         QCOMPARE(grid->Cell(1, 6), std::string("500000"));
         // Every time can be read whole.
         QVERIFY(grid->columnWidth(0) >= grid->fontMetrics().horizontalAdvance("time"));
       }},
      {"BitBtn24",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.dialogs.fileAnswers = {p.Path("rstplt")};
         Click("BitBtn22");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("data.txt")};
         Click("BitBtn24");
       },
       [](TProgram& p) {
         // The file starts with the t = 1 record, where p = 1e5·2 = 200000, and lines end in CRLF.
         QCOMPARE(ReadBytes(p.dir->path() / "data.txt").substr(0, 18),
                  std::string("  1  200000\r\n  2  "));
       }},
      {"BitBtn5",
       [](TProgram& p) {
         p.ReadCatalogue();
         p.AddVariable("p   100010000");
         p.dialogs.fileAnswers = {p.Path("rstplt")};
         Click("BitBtn22");
       },
       [](TProgram&) { Click("BitBtn5"); },
       [](TProgram&) {
         auto* grid = F<TStringGrid>("StringGrid1");
         // Four rows for t = 1 to 4; row 3 is t = 4 with p = 500000.
         QCOMPARE(grid->RowCount(), 4);
         QCOMPARE(grid->Cell(0, 0), std::string("1"));
         QCOMPARE(grid->Cell(1, 3), std::string("500000"));
       }},

      // ---- events page
      {"Button4", [](TProgram& p) { p.ReadyToPlay(); }, [](TProgram&) { Click("Button4"); },
       [](TProgram&) {
         QVERIFY(F<QTimer>("Timer1")->isActive());
         // The real timer runs here, so QTRY_COMPARE keeps the event loop going until Label1
         // reaches 1.000, the first transferred time.
         QTRY_COMPARE(F<QLabel>("Label1")->text(), QStringLiteral("1.000"));
       }},
      {"Button5", [](TProgram& p) { p.Playing(); }, [](TProgram&) { Click("Button5"); },
       [](TProgram&) { QVERIFY(!F<QTimer>("Timer1")->isActive()); }},
      {"Button6", [](TProgram& p) { p.Playing(); }, [](TProgram&) { Click("Button6"); },
       [](TProgram&) {
         QTRY_COMPARE(F<QLabel>("Label6")->text(), QStringLiteral("20"));
         QCOMPARE(F<QLabel>("Label4")->text(), QStringLiteral("0.2"));
       }},
      {"Button7", [](TProgram& p) { p.Playing(); }, [](TProgram&) { Click("Button7"); },
       [](TProgram&) { QTRY_COMPARE(F<QLabel>("Label6")->text(), QStringLiteral("10")); }},
      {"Button8", [](TProgram& p) { p.Playing(); }, [](TProgram&) { Click("Button8"); },
       [](TProgram&) { QTRY_COMPARE(F<QLabel>("Label6")->text(), QStringLiteral("1")); }},
      {"Button9", [](TProgram& p) { p.Playing(); }, [](TProgram&) { Click("Button9"); },
       [](TProgram&) { QTRY_COMPARE(F<QLabel>("Label6")->text(), QStringLiteral("0.2")); }},
      {"TrackBar1",
       [](TProgram& p) {
         p.ReadyToPlay();
         Click("Button4");
         Click("Button5");
       },
       [](TProgram&) { Slide(F<QSlider>("TrackBar1"), 500); },
       [](TProgram&) { QCOMPARE(F<QLabel>("Label1")->text(), QStringLiteral("2.500")); }},
      {"SaveFrameButton", [](TProgram& p) { p.ReadyToPlay(); },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("frame.png")};
         Click("SaveFrameButton");
       },
       [](TProgram& p) {
         // The proposed name shown in the dialog must end in frame.png; the format then follows
         // the ending, and the SVG must hold a path or polygon element.
         QVERIFY(p.dialogs.asked.back().text.endsWith("/frame.png"));
         QVERIFY(!QImage(p.Path("frame.png")).isNull());
         // As vectors, by the name's ending.
         p.dialogs.fileAnswers = {p.Path("frame.svg")};
         Click("SaveFrameButton");
         const std::string svg = test::ReadBytes(p.Path("frame.svg").toStdString());
         QVERIFY(svg.find("<svg") != std::string::npos);
         QVERIFY(svg.find("<path") != std::string::npos ||
                 svg.find("<polygon") != std::string::npos);
       }},
      {"SaveFramesButton",
       [](TProgram& p) {
         p.ReadyToPlay();
         Click("Button6");  // a frame every 0.2 s of problem time
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("f.png")};
         Click("SaveFramesButton");
       },
       [](TProgram& p) {
         // Times 1 to 4 at 0.2 s per frame give (4 − 1) / 0.2 + 1 = 16 frames, so 00016 exists and
         // 00017 does not.
         QVERIFY(p.Exists("f_00001.png"));
         QVERIFY(p.Exists("f_00016.png"));
         QVERIFY(!p.Exists("f_00017.png"));
       }},
      {"Panel2", Nothing,
       [](TProgram&) {
         auto* panel = F<QWidget>("Panel2");
         BringForward(panel);
         Drag(panel, QPoint(300, 70), QPoint(0, -panel->y() + 10));
       },
       [](TProgram& p) { QCOMPARE(p.Form()->TabSheet2->Panel2Dock, TEventsPage::Dock::Top); }},
      {"PaintBox7", Nothing,
       [](TProgram&) { Drag(F<QWidget>("PaintBox7"), QPoint(20, 20), QPoint(30, 200)); },
       [](TProgram&) { QCOMPARE(F<QWidget>("Panel6")->width(), 20); }},

      // ---- preview page
      {"Button10", [](TProgram& p) { p.ReadyToPlay(); }, [](TProgram&) { Click("Button10"); },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox14")->count(), 5); }},
      {"ListBox14",
       [](TProgram& p) {
         p.ReadyToPlay();
         Click("Button10");
       },
       [](TProgram&) { ClickItem("ListBox14", 3); },
       [](TProgram& p) {
         QCOMPARE(p.Form()->TabSheet5->Series[0]->name(), QStringLiteral("voidg 100020000"));
         // One point per transferred time, t = 1 to 4.
         QCOMPARE(p.Form()->TabSheet5->Series[0]->count(), 4);
       }},
      {"ListBox14 keys", [](TProgram& p) { p.Previewing(3); },
       [](TProgram&) { Key(F<QListWidget>("ListBox14"), Qt::Key_Down); },
       [](TProgram& p) {
         QCOMPARE(p.Form()->TabSheet5->Series[0]->name(), QStringLiteral("voidg 100030000"));
       }},
      {"BitBtn35", [](TProgram& p) { p.Previewing(3); }, [](TProgram&) { Click("BitBtn35"); },
       [](TProgram&) {
         QCOMPARE(F<QListWidget>("ListBox1")->count(), 1);
         QCOMPARE(ListItems("ListBox15"), QStringList{"voidg 100020000"});
       }},
      {"BitBtn36", [](TProgram& p) { p.NewSetThenPick(3, 4); },
       [](TProgram&) { Click("BitBtn36"); },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox15")->count(), 2); }},
      {"BitBtn37",
       [](TProgram& p) {
         p.Previewing(3);
         Click("BitBtn35");
       },
       [](TProgram&) { Click("BitBtn37"); },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox1")->count(), 0); }},
      {"ListBox1", [](TProgram& p) { p.NewSetThenPick(3, 0); },
       [](TProgram&) { ClickItem("ListBox1", 0); },
       [](TProgram& p) {
         QCOMPARE(p.Form()->TabSheet5->Series[0]->name(), QStringLiteral("voidg 100020000"));
       }},
      {"BitBtn34",
       [](TProgram& p) {
         p.CurveSet(3, 4);
         ClickItem("ListBox15", 0);
       },
       [](TProgram&) { Click("BitBtn34"); },
       [](TProgram&) { QCOMPARE(ListItems("ListBox15"), QStringList{"voidg 100030000"}); }},
      {"AutoScaleButton",
       [](TProgram& p) {
         p.Previewing(3);
         // The zoom narrows the axes; auto-scale must bring back a horizontal range that covers
         // times 1 to 4.
         p.Form()->TabSheet5->Chart1->chart()->zoom(4);
       },
       [](TProgram&) { Click("AutoScaleButton"); },
       [](TProgram& p) {
         auto* axis = qobject_cast<QValueAxis*>(
             p.Form()->TabSheet5->Chart1->chart()->axes(Qt::Horizontal).front());
         QVERIFY(axis->min() <= 1 && axis->max() >= 4);
       }},
      {"SaveChartButton", Nothing,
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("chart.png")};
         Click("SaveChartButton");
       },
       [](TProgram& p) {
         QVERIFY(p.dialogs.asked.back().text.endsWith("/chart.png"));
         QVERIFY(!QImage(p.Path("chart.png")).isNull());
       }},
      {"SaveCurvesButton", [](TProgram& p) { p.Previewing(3); },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("curves.csv")};
         Click("SaveCurvesButton");
       },
       [](TProgram& p) {
         // A header line, then the first point: time 1 with voidg 0.25·1.
         QCOMPARE(ReadBytes(p.dir->path() / "curves.csv").substr(0, 30),
                  std::string("time,voidg 100020000\r\n1,0.25\r\n"));
       }},
      {"Chart1", Nothing,
       [](TProgram&) {
         auto* chart = F<QChartView>("Chart1");
         BringForward(chart);
         QTest::mouseMove(chart->viewport(), chart->viewport()->rect().center());
       },
       [](TProgram&) { QVERIFY(F<QLabel>("Label60")->text() != QStringLiteral("Label60")); }},

      // ---- components window
      {"StringGrid4", [](TProgram& p) { p.OpenDeck(); },
       [](TProgram& p) { p.PickComponent("100"); },
       [](TProgram&) {
         // Component 100 lists 200 and 11001 among its connections.
         QCOMPARE(ListItems("ListBox3"), (QStringList{"200   0", "11001   0"}));
         QCOMPARE(F<QLabel>("Label11")->text(), QStringLiteral("Связи компоненты № 100 ( p1 )"));
       }},
      {"StringGrid4 keys",
       [](TProgram& p) {
         p.OpenDeck();
         p.PickComponent("100");
       },
       [](TProgram&) { Key(F<TStringGrid>("StringGrid4"), Qt::Key_Down); },
       [](TProgram&) {
         QCOMPARE(ListItems("ListBox2"), QStringList{"100   1"});
         QCOMPARE(F<QLabel>("Label11")->text(), QStringLiteral("Связи компоненты № 200 ( p2 )"));
       }},
      {"ListBox3",
       [](TProgram& p) {
         p.OpenDeck();
         p.PickComponent("100");
       },
       [](TProgram&) { ClickItem("ListBox3", 0); },
       [](TProgram&) {
         auto* grid = F<TStringGrid>("StringGrid4");
         // Clicking a connection moves the component grid to component 200 and StringGrid5 to row
         // 1.
         QCOMPARE(grid->Cell(0, grid->Row()), std::string("200"));
         QCOMPARE(F<TStringGrid>("StringGrid5")->Row(), 1);
       }},
      {"ListBox2",
       [](TProgram& p) {
         p.OpenDeck();
         p.PickComponent("200");
       },
       [](TProgram&) { ClickItem("ListBox2", 0); },
       [](TProgram&) {
         auto* grid = F<TStringGrid>("StringGrid4");
         QCOMPARE(grid->Cell(0, grid->Row()), std::string("100"));
       }},
      {"StringGrid5", [](TProgram& p) { p.OpenDeck(); },
       [](TProgram&) { ClickCell(F<TStringGrid>("StringGrid5"), 1, 3, true); },
       [](TProgram&) {
         auto* grid = F<TStringGrid>("StringGrid4");
         QCOMPARE(grid->Cell(0, grid->Row()), std::string("200"));
       }},
      {"Button3", [](TProgram& p) { p.OpenDeck(); }, [](TProgram& p) { p.Build("200"); },
       [](TProgram&) { QCOMPARE(ListItems("ListBox5"), QStringList{"p2  (200)"}); }},
      {"CheckBox3", [](TProgram& p) { p.OnePipe(); },
       [](TProgram& p) {
         Click("CheckBox3");
         p.Build("100");
       },
       [](TProgram& p) {
         const auto& series = p.Form()->Document.Schematic.Series;
         // With CheckBox3 set before building 100, the new series is attached to the first one.
         QCOMPARE(series[1]->AttachedTo, series[0].get());
       }},
      {"Button11",
       [](TProgram& p) {
         p.OpenDeck();
         p.Build("100");
         ClickCell(F<TStringGrid>("StringGrid5"), 2);
       },
       [](TProgram&) { Click("Button11"); },
       [](TProgram&) {
         // Row 2 of StringGrid5 adds 11001 to the builder after p1.
         QCOMPARE(ListItems("ListBox5"), (QStringList{"p1  (100)", "11001"}));
       }},

      // ---- model builder
      {"ListBox5", [](TProgram& p) { p.TwoPipes(); }, [](TProgram&) { ClickItem("ListBox5", 0); },
       [](TProgram&) {
         QCOMPARE(F<QLineEdit>("Edit11")->text(), QStringLiteral("p2  (200)"));
         QCOMPARE(F<QComboBox>("ComboBox3")->count(), 2);
       }},
      {"ListBox5 keys",
       [](TProgram& p) {
         p.TwoPipes();
         ClickItem("ListBox5", 0);
       },
       [](TProgram&) { Key(F<QListWidget>("ListBox5"), Qt::Key_Down); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit11")->text(), QStringLiteral("p1  (100)")); }},
      {"Button1",
       [](TProgram& p) {
         p.OnePipe();
         ClickItem("ListBox5", 0);
         Type("Edit11", "riser");
         Type("Edit10", "17800000");
       },
       [](TProgram&) { Click("Button1"); },
       [](TProgram&) {
         QCOMPARE(ListItems("ListBox5"), QStringList{"riser"});
         ClickItem("ListBox5", 0);
         auto* box = F<QLineEdit>("Edit10");
         QCOMPARE(box->text(), QStringLiteral("17800000"));
         // The whole number must fit in the box with 6 pixels to spare.
         QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) < box->width() - 6);
       }},
      {"CheckBox2",
       [](TProgram& p) {
         p.TwoPipes();
         ClickItem("ListBox5", 1);
       },
       [](TProgram&) { Click("CheckBox2"); },
       [](TProgram&) {
         QVERIFY(F<QComboBox>("ComboBox1")->isEnabled());
         QVERIFY(!F<QLineEdit>("Edit12")->isEnabled());
       }},
      {"ComboBox3",
       [](TProgram& p) {
         p.OnePipe();
         ClickItem("ListBox5", 0);
       },
       [](TProgram&) { Key(F<QComboBox>("ComboBox3"), Qt::Key_Down); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit20")->text(), QStringLiteral("1")); }},
      {"Button12",
       [](TProgram& p) {
         p.OnePipe();
         ClickItem("ListBox5", 0);
         Key(F<QComboBox>("ComboBox3"), Qt::Key_Down);
         Type("Edit19", "3");
         Type("Edit20", "0");
       },
       [](TProgram&) { Click("Button12"); },
       [](TProgram&) {
         ClickItem("ListBox5", 0);
         // After reselecting, Edit26 shows 1.
         QCOMPARE(F<QLineEdit>("Edit26")->text(), QStringLiteral("1"));
       }},
      {"UpDown1", Nothing, [](TProgram&) { Key(F<QSpinBox>("UpDown1"), Qt::Key_Up); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit21")->text(), QStringLiteral("2")); }},
      {"UpDown3", Nothing, [](TProgram&) { Key(F<QSpinBox>("UpDown3"), Qt::Key_Up); },
       [](TProgram&) { QCOMPARE(F<QLineEdit>("Edit5")->text(), QStringLiteral("3")); }},
      {"BitBtn10",
       [](TProgram& p) {
         p.TwoPipes();
         ClickItem("ListBox5", 1);
       },
       [](TProgram&) { Click("BitBtn10"); },
       [](TProgram&) {
         // The removed series was row 1 (p1); the builder then shows p2, the one left.
         QCOMPARE(ListItems("ListBox5"), QStringList{"p2  (200)"});
         QCOMPARE(F<QLineEdit>("Edit11")->text(), QStringLiteral("p2  (200)"));
       }},
      {"BitBtn15",
       [](TProgram& p) {
         p.OnePipe();
         ClickItem("ListBox5", 0);
       },
       [](TProgram&) { Click("BitBtn15"); },
       [](TProgram&) {
         QCOMPARE(F<QListWidget>("ListBox5")->count(), 0);
         QCOMPARE(F<QLabel>("Label44")->text(), QStringLiteral("Серия такая то"));
         // Clearing empties the list and returns the label and the name box to their initial
         // state.
         QCOMPARE(F<QLineEdit>("Edit11")->text().trimmed(), QString());
       }},
      {"BitBtn29", [](TProgram& p) { p.OnePipe(); },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("b.model")};
         Click("BitBtn29");
       },
       [](TProgram& p) { QVERIFY(p.Exists("b.model")); }},
      {"BitBtn28",
       [](TProgram& p) {
         p.OnePipe();
         p.dialogs.fileAnswers = {p.Path("b.model")};
         Click("BitBtn29");
       },
       [](TProgram& p) {
         p.dialogs.fileAnswers = {p.Path("b.model")};
         Click("BitBtn28");
       },
       [](TProgram&) { QCOMPARE(F<QListWidget>("ListBox5")->count(), 2); }},
  };
  return cases;
}

}  // namespace

class EveryControlTest : public QObject {
  Q_OBJECT

 private:
  TProgram program_;

 private slots:
  // Each row starts a new program with the deck and plot file written, so rows cannot affect each
  // other.
  void init() { program_.StartWithFiles(); }
  void cleanup() { program_.Stop(); }

  void everyControlDoesItsCommand_data() {
    QTest::addColumn<int>("index");
    // The row tag is the control name; only the index is passed, and the test looks the case up
    // again.
    for (size_t i = 0; i < Cases().size(); ++i)
      QTest::newRow(Cases()[i].control) << static_cast<int>(i);
  }
  void everyControlDoesItsCommand() {
    QFETCH(int, index);
    const TControlCase& c = Cases()[static_cast<size_t>(index)];
    c.prepare(program_);
    // Checking errors after prepare tells a failing setup apart from a failing control.
    QCOMPARE(program_.Errors(), QStringList());
    c.act(program_);
    c.check(program_);
    QCOMPARE(program_.Errors(), QStringList());
  }
};

}  // namespace telk

QTEST_MAIN(telk::EveryControlTest)
#include "everycontrol_test.moc"
