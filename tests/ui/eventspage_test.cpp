/*
 * Drives the events page of a running program through a scripted window fixture: each test builds
 * a two-series schematic and a transferred data table with Prepare, then clicks page buttons,
 * calls the timer slot directly or sends synthetic mouse and wheel events. The checks read labels,
 * the timer, the document's playback and transform state, and the files written. init starts the
 * fixture before every test and cleanup stops it, so no state passes from one test to the next.
 * Scripted dialogs answer the file and confirm prompts and record every message shown.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "paint/schematicpainter.h"
#include "paint/videofile.h"
#include "shell/numbertext.h"
#include "ui/Unit1.h"
#include "ui/Unit4.h"
#include "ui/datatablepanel.h"
#include "ui/eventspage.h"
#include "ui/profilepage.h"
#include "ui/qtbridge.h"
#include "ui/requestpage.h"
#include "ui/stringgrid.h"
#include "useractions.h"
#include "windowfixture.h"

namespace telk {

class EventsPageTest : public QObject {
  Q_OBJECT

 private:
  test::TWindowFixture program_;
  // Bound to a member of program_ when the object is built; this is valid only because program_ is
  // declared first and so is constructed first.
  test::TScriptedDialogs& dialogs_ = program_.dialogs;
  // Both pointers are null until init runs after Start and must be set again for each test, since
  // each test gets a new program.
  TForm1* form1_ = nullptr;
  TEventsPage* page_ = nullptr;

  // A schematic of two series (two volumes and one) and a data table of the given times.
  void Prepare(const std::vector<int>& times) {
    // Series "s2" (two volumes, StartY 2) is added before "s1" (one volume, StartY 1), so
    // Series[0] is s2 and Series[1] is s1; exploreThePicture depends on that order.
    for (int n : {2, 1}) {
      auto series = std::make_unique<TSeries>();
      series->Name = "s" + std::to_string(n);
      series->StartY = n;
      for (int v = 0; v < n; ++v) {
        TVol volume;
        volume.DX = 1;
        series->Volumes.push_back(volume);
      }
      UpdateSeries(*series);
      form1_->Document.Schematic.AddSeries(std::move(series));
    }
    // Two header rows, then one row per time: column a is t % 2, b is always 0.5, c is t plus
    // ".25"; for t = 2 the row is {"2", "0", "0.5", "2.25"}.
    TTableRows data = {{"time", "a", "b", "c"}, {"0", "1", "2", "3"}};
    for (int t : times) {
      data.push_back({std::to_string(t), std::to_string(t % 2), "0.5", std::to_string(t) + ".25"});
    }
    test::ShowDataTable(*form1_, data);
    // After this click StringGrid1 holds one row per given time, as transferPlayAndTicks checks
    // for three times.
    test::Click(form1_->TabSheet4->DataTablePanel->BitBtn5);
  }

 private slots:
  void init() {
    program_.Start();
    form1_ = program_.form1.get();
    // Selects the page at index 1 and lets pending events run before any test uses page_.
    form1_->PageControl1->setCurrentIndex(1);
    page_ = form1_->TabSheet2;
    QApplication::processEvents();
  }
  void cleanup() { program_.Stop(); }

  void transferPlayAndTicks() {
    Prepare({0, 1, 2});
    QCOMPARE(form1_->StringGrid1->RowCount(), size_t(3));
    QCOMPARE(form1_->StringGrid1->Cell(0, 0), std::string("0"));
    // Nothing is playing yet, so pausing must not start the timer.
    test::Click(page_->Button5);  // "||" before Play does nothing
    QVERIFY(!page_->Timer1->isActive());

    test::Click(page_->Button4);
    QVERIFY(page_->Timer1->isActive());
    // The slot is called directly instead of waiting on the timer, so each call is exactly one
    // tick; the first tick shows time 0.000.
    page_->Timer1Timer();
    QCOMPARE(page_->Label1->text(), QStringLiteral("0.000"));
    QCOMPARE(page_->Label6->text(), QStringLiteral("0.1"));
    // The first call above counts as tick 1. With a step of 0.01 (Label4) over times 0 to 2,
    // frames run 0, 0.01, …, 2.00, which is 200 steps plus the first frame, so 201 ticks. The 500
    // limit stops the loop if the timer never stops.
    int ticks = 1;
    while (page_->Timer1->isActive() && ticks < 500) {
      page_->Timer1Timer();
      ++ticks;
    }
    QCOMPARE(ticks, 201);
    QCOMPARE(form1_->Document.Playback.K, 2);

    test::Click(page_->Button6);
    // The new step is not shown at once; it appears with the next frame shown.
    QCOMPARE(page_->Label4->text(), QStringLiteral("0.01"));  // only at the next frame
    page_->ShowFrame(1.5);
    QCOMPARE(page_->Label4->text(), QStringLiteral("0.2"));
    QCOMPARE(page_->Label6->text(), QStringLiteral("20"));
    // Pressing Play again after the end: the next tick shows Label6 as 1, and the interval is 10
    // ms.
    test::Click(page_->Button4);
    page_->Timer1Timer();
    QCOMPARE(page_->Label6->text(), QStringLiteral("1"));
    QCOMPARE(page_->Timer1->interval(), 10);
  }

  void trackBarAndBadCells() {
    Prepare({0, 2, 4, 6, 8, 10});
    // Before Play the track bar moves but the time label stays at 0.000.
    test::Slide(page_->TrackBar1, 300);  // before Play: nothing
    QCOMPARE(page_->Label1->text(), QStringLiteral("0.000"));
    test::Click(page_->Button4);
    test::Click(page_->Button5);  // pause
    test::Slide(page_->TrackBar1, 500);
    QCOMPARE(page_->Label1->text(), QStringLiteral("5.000"));
    QCOMPARE(page_->TrackBar1->value(), 500);
    QCOMPARE(form1_->Document.Playback.K, 2);

    // A cell that does not read: one message, and the playback stops.
    form1_->StringGrid1->SetCell(1, 4, "x");
    // Button5 pressed while paused resumes playback; the loop below depends on the timer being
    // active again.
    test::Click(page_->Button5);
    for (int i = 0; i < 300 && page_->Timer1->isActive(); ++i)
      form1_->RunCommand([this] { page_->Timer1Timer(); });
    QVERIFY(!page_->Timer1->isActive());
    QCOMPARE(dialogs_.Messages().size(), size_t(1));
    QCOMPARE(dialogs_.Messages()[0].text,
             QStringLiteral("'x' is not a valid floating point value"));
  }

  void theRenderedFrameIsTheWindowsFrame() {
    Prepare({0, 1, 2});
    test::Click(page_->Button4);
    page_->ShowFrame(1.5);
    // Renders off-screen with the same schematic, animation table, time and widget size; the
    // result must equal the shown frame pixel for pixel, and a render at 0.2 must differ, so the
    // frame depends on the time.
    const QImage rendered = RenderFrame(form1_->Document.Schematic, form1_->Document.AnimationTable,
                                        1.5, page_->PaintBox3->size(), false, '.');
    QCOMPARE(rendered.size(), page_->PaintBox3->Frame.size());
    QVERIFY(rendered == page_->PaintBox3->Frame);
    const QImage other = RenderFrame(form1_->Document.Schematic, form1_->Document.AnimationTable,
                                     0.2, page_->PaintBox3->size(), false, '.');
    QVERIFY(other != page_->PaintBox3->Frame);
  }

  void aFrameSequenceAsksBeforeReplacingFrames() {
    Prepare({0, 1, 2});
    test::Click(page_->Button6);  // a frame every 0.2 s
    auto* save = page_->findChild<QPushButton*>("SaveFramesButton");
    // Answers the file dialog with run.png; the name the dialog proposed must differ from it.
    dialogs_.fileAnswers = {program_.Path("run.png")};
    test::Click(save);
    QVERIFY(dialogs_.asked.back().text != program_.Path("run.png"));  // proposed its own name
    // Times 0 to 2 at 0.2 s per frame give frames at 0, 0.2, …, 2.0, eleven in all, numbered 00001
    // to 00011.
    QVERIFY(std::filesystem::exists(program_.dir->path() / "run_00011.png"));
    QVERIFY(!std::filesystem::exists(program_.dir->path() / "run_00012.png"));

    // A file that already exists in the sequence: declining the confirm leaves it untouched,
    // accepting overwrites it with a PNG, checked by the standard PNG signature.
    test::WriteBytes(program_.dir->path() / "run_00003.png", "mine");
    dialogs_.fileAnswers = {program_.Path("run.png")};
    dialogs_.confirmAnswers = {false};
    test::Click(save);
    QCOMPARE(dialogs_.asked.back().title, QStringLiteral("Внимание! Фаил уже существует!"));
    QCOMPARE(test::ReadBytes(program_.dir->path() / "run_00003.png"), std::string("mine"));
    dialogs_.fileAnswers = {program_.Path("run.png")};
    dialogs_.confirmAnswers = {true};
    test::Click(save);
    QVERIFY(test::ReadBytes(program_.dir->path() / "run_00003.png").starts_with("\x89PNG"));
  }

  // "Кадры в PNG" with a video's name: the frames go to ffmpeg, the video appears whole;
  // without ffmpeg one line says so and nothing is written.
  void framesAsAVideo() {
    Prepare({0, 1, 2});
    test::Click(page_->Button6);
    auto* save = page_->findChild<QPushButton*>("SaveFramesButton");
    // PATH is emptied only around the click and restored before any check, so a failed check
    // cannot leave the process without its PATH.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "");
    dialogs_.fileAnswers = {program_.Path("run.gif")};
    test::Click(save);
    qputenv("PATH", path);
    QVERIFY(dialogs_.Messages().back().text.startsWith(
        QStringLiteral("Для видео нужна программа ffmpeg")));
    QVERIFY(!std::filesystem::exists(program_.dir->path() / "run.gif"));
    // The half without ffmpeg has already run; the half with it is skipped when no ffmpeg is
    // found.
    if (FindFfmpeg().empty()) QSKIP("нет программы ffmpeg");
    const size_t messages = dialogs_.Messages().size();
    dialogs_.fileAnswers = {program_.Path("run.gif")};
    test::Click(save);
    // A successful video adds no message and leaves neither frame PNGs nor the ".part" file.
    QCOMPARE(dialogs_.Messages().size(), messages);
    QVERIFY(test::ReadBytes(program_.dir->path() / "run.gif").starts_with("GIF8"));
    QVERIFY(!std::filesystem::exists(program_.dir->path() / "run_00001.png"));
    QVERIFY(!std::filesystem::exists(program_.dir->path() / "run.gif.part"));
  }

  // The mouse on the picture: read-out, click, wheel, drag, double-click; labels and
  // proportions.
  void exploreThePicture() {
    Prepare({0, 1, 2});
    TDocument& doc = form1_->Document;
    for (const auto& series : doc.Schematic.Series) {
      // Every series becomes hydrodynamic volumes of component 555 with volume numbers from 1; the
      // builder list is refreshed and the schematic repainted so the hover text can use them.
      series->SourceKind = TSourceKind::HydrodynamicVolumes;
      series->ComponentNumber = 555;
      for (size_t v = 0; v < series->Volumes.size(); ++v) {
        series->Volumes[v].VolumeNumber = static_cast<int32_t>(v) + 1;
      }
    }
    form1_->Form4()->RefreshSeriesList(-1);
    form1_->RepaintSchematic();
    TSchematicView* box = page_->PaintBox3;
    // The middle of a volume of series `s`, in pixels of the paint box.
    const auto middle = [&](size_t s, size_t v) {
      double x1, y1, x2, y2;
      PointOf({doc.Schematic.Series[s].get(), static_cast<int32_t>(v), TSeriesPoint::TAt::Start},
              x1, y1);
      PointOf({doc.Schematic.Series[s].get(), static_cast<int32_t>(v), TSeriesPoint::TAt::End}, x2,
              y2);
      const TPixel p = doc.Transform.Pixel((x1 + x2) / 2, (y1 + y2) / 2);
      return QPoint(p.x, p.y);
    };
    const auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButton button,
                           Qt::MouseButtons held) {
      // Sent synchronously with sendEvent, so the page has handled the event when the next line
      // runs.
      QMouseEvent event(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(box, &event);
    };

    // Before Play the read-out has no value; after, the value at the current time follows.
    mouse(QEvent::MouseMove, middle(0, 1), Qt::NoButton, Qt::NoButton);
    // Before Play the value is a dash and the range (0 … 1) is shown; the tooltip repeats the
    // label.
    QCOMPARE(page_->LabelHover->text(), QStringLiteral("s2 · объём 2 · voidg = — (0 … 1)"));
    QCOMPARE(box->toolTip(), page_->LabelHover->text());
    test::Click(page_->Button4);
    page_->ShowFrame(1.5);
    const TVol& hovered = doc.Schematic.Series[0]->Volumes[1];
    // At time 1.5 the value is intercept + slope × 1.5 of s2's second volume, formatted with '.'.
    QCOMPARE(page_->LabelHover->text(),
             QStringLiteral("s2 · объём 2 · voidg = ") +
                 ToQString(FormatReal(hovered.ValueIntercept + hovered.ValueSlope * 1.5, '.')) +
                 QStringLiteral(" (0 … 1)"));
    QVERIFY(!page_->LabelHover->text().contains(QStringLiteral("—")));
    // Three pixels below the top edge, halfway across, no volume is hit and the label becomes
    // empty.
    mouse(QEvent::MouseMove, QPoint(box->width() / 2, 3), Qt::NoButton, Qt::NoButton);
    QCOMPARE(page_->LabelHover->text(), QString());  // empty space

    // A click picks the series and the volume in the builder.
    const QPoint onS1 = middle(1, 0);
    // Press and release at one point count as a click, which selects s1 (builder row 1) and its
    // first volume.
    mouse(QEvent::MouseButtonPress, onS1, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onS1, Qt::LeftButton, Qt::NoButton);
    TForm4* builder = form1_->Form4();
    QCOMPARE(builder->ListBox5->currentRow(), 1);
    QCOMPARE(builder->Edit11->text(), QStringLiteral("s1"));
    QCOMPARE(builder->ComboBox3->currentIndex(), 0);
    // The profiles page opens on the series picked.
    form1_->PageControl1->setCurrentWidget(form1_->TabSheetProfiles);
    QCOMPARE(form1_->TabSheetProfiles->ComboBoxProfileSeries->currentIndex(), 1);
    form1_->PageControl1->setCurrentWidget(form1_->TabSheet2);

    // The wheel zooms about the mouse: the point under it stays.
    const TSchematicTransform fitted = doc.Transform;
    const QPoint at = middle(0, 0);
    // An angle delta of 240, twice the standard 120-unit wheel step, is expected to multiply
    // XScale by 1.44.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCOMPARE(doc.Transform.XScale, fitted.XScale * 1.44);
    // The model x that was under the cursor before the zoom must map back to the same pixel
    // afterwards, to within 1e-6.
    const double modelX = (at.x() - fitted.XOffset) / fitted.XScale;
    QVERIFY(std::abs(doc.Transform.XScale * modelX + doc.Transform.XOffset - at.x()) < 1e-6);
    // A drag pans; a double-click fits again.
    const double offset = doc.Transform.XOffset;
    // A 40-pixel drag moves XOffset by exactly 40, and the builder selection stays on row 1.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, at + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(doc.Transform.XOffset, offset + 40);
    QCOMPARE(builder->ListBox5->currentRow(), 1);  // a drag is no click
    // Double-click and ButtonFit both bring back the fitted scale and offset.
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(doc.Transform.XScale, fitted.XScale);
    QCOMPARE(doc.Transform.XOffset, fitted.XOffset);
    QApplication::sendEvent(box, &wheel);
    test::Click(page_->ButtonFit);
    QCOMPARE(doc.Transform.XScale, fitted.XScale);

    // "Номера": the component's number in dark blue beside its first volume.
    const auto labelled = [&] {
      // Looks for any pixel of exactly (0, 0, 128); there is none before the labels are switched
      // on and at least one after.
      const QImage& frame = box->Frame;
      for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
          if (frame.pixelColor(x, y) == QColor(0, 0, 128)) return true;
        }
      }
      return false;
    };
    QVERIFY(!labelled());
    test::Click(page_->CheckBoxLabels);
    QVERIFY(labelled());
    // "Пропорции": one scale for both axes.
    QVERIFY(doc.Transform.XScale != -doc.Transform.YScale);
    test::Click(page_->CheckBoxProportional);
    QCOMPARE(doc.Transform.XScale, -doc.Transform.YScale);
  }

  void panelsDock() {
    QWidget* panel = page_->Panel2;
    const QPoint press(300, 70);  // beside the buttons and the track bar
    auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
      // The left button is held while dragging.
      const Qt::MouseButtons held =
          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
      QMouseEvent event(type, at, panel->mapToGlobal(at), button, held, Qt::NoModifier);
      QApplication::sendEvent(panel, &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    // The release is sent at the press point, so the resulting dock comes from where the move
    // ended.
    send(QEvent::MouseMove, press - QPoint(0, panel->y() - 10),
         Qt::NoButton);  // up above the schematic
    send(QEvent::MouseButtonRelease, press, Qt::LeftButton);
    QCOMPARE(page_->Panel2Dock, TEventsPage::Dock::Top);
    // When docked at the top the track bar is 20 pixels narrower than the panel; floating, the
    // panel is 600 wide and the bar 580.
    QCOMPARE(page_->TrackBar1->width(), panel->width() - 20);

    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPoint(0, 150), Qt::NoButton);  // into the middle
    send(QEvent::MouseButtonRelease, press, Qt::LeftButton);
    QCOMPARE(page_->Panel2Dock, TEventsPage::Dock::Floating);
    QCOMPARE(panel->width(), 600);
    QCOMPARE(page_->TrackBar1->width(), 580);
  }
};

}  // namespace telk

QTEST_MAIN(telk::EventsPageTest)
#include "eventspage_test.moc"
