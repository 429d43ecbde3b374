/*
 * The animation page: a schematic view that draws into an off-screen frame image, a legend view, a
 * control panel with play, pause and speed buttons, readouts, fit and label boxes, a slider, and a
 * hover read-out line. Playback state lives in doc_.Playback. Timer1 calls Timer1Timer, which
 * shows the frame at T and advances T by S. ShowFrame paints the frame, moves the slider under
 * Guard, updates the labels and emits TimeShown. The control panel and the legend can be dragged;
 * a release docks them or leaves them floating, and Relayout places everything. Frames can be
 * saved as one picture, a numbered PNG series or a video.
 */
#include "ui/eventspage.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "animation/animation.h"
#include "animation/view.h"
#include "document/document.h"
#include "paint/picturefile.h"
#include "paint/schematicpainter.h"
#include "paint/videofile.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// The height Relayout reserves for the control panel when it is docked at the top or the bottom.
constexpr int kPanelHeight = 81;
constexpr int kHoverHeight = 18;  // the read-out line under the picture

}  // namespace

void TSchematicView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Painting only copies the frame image; the drawing itself happens in ShowFrame.
  painter.drawImage(0, 0, Frame);
}

void TSchematicView::resizeEvent(QResizeEvent*) {
  // The frame is resized and cleared, then Resized makes the page call PaintBox3Paint, which draws
  // it anew.
  ClearFrame();
  emit Resized();
}

void TSchematicView::ClearFrame() {
  // The image is reallocated only when the size changed. A zero-size view gives a null image,
  // which is not filled here and not painted in ShowFrame.
  if (Frame.size() != size()) Frame = QImage(size(), QImage::Format_RGB32);
  if (!Frame.isNull()) Frame.fill(SchematicBackground());
}

TLegendView::TLegendView(TDocument& document, QWidget* parent) : QWidget(parent), doc_(document) {}

void TLegendView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The entries are taken from the schematic at every paint, so the legend follows a changed model
  // without being refilled.
  PaintLegend(painter, LegendEntries(doc_.Schematic), LocaleDecimalSeparator());
}

TEventsPage::TEventsPage(TPageServices& services) : services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("TabSheet2"));
  Panel6 = Named<QWidget>("Panel6", this);
  Panel6->setAutoFillBackground(true);
  PaintBox7 = new TLegendView(doc_, Panel6);
  PaintBox7->setObjectName(QStringLiteral("PaintBox7"));
  (new QVBoxLayout(Panel6))->addWidget(PaintBox7);
  Panel6->layout()->setContentsMargins(0, 0, 0, 0);
  // Drags on the legend move its parent Panel6; eventFilter maps PaintBox7 to Panel6.
  PaintBox7->installEventFilter(this);

  PaintBox3 = Named<TSchematicView>("PaintBox3", this);
  connect(PaintBox3, &TSchematicView::Resized, this,
          services_.Command([this] { PaintBox3Paint(); }));

  Panel2 = Named<QWidget>("Panel2", this);
  Panel2->setAutoFillBackground(true);
  // The filter lets the control panel be dragged by any free spot.
  Panel2->installEventFilter(this);
  const std::pair<const char*, const char*> buttons[] = {{"Button4", "Плэй"}, {"Button9", "|>"},
                                                         {"Button5", "||"},   {"Button8", ">"},
                                                         {"Button7", ">>"},   {"Button6", ">>>"}};
  // x is the left edge of the next control. Each button starts 4 px after the last: Button4 is 60
  // px wide, the others 36, so Button4 spans 8 to 68 and Button9 starts at 72.
  int x = 8;
  for (const auto& [name, caption] : buttons) {
    auto* button = Named<QPushButton>(name, QString::fromUtf8(caption), Panel2);
    // name is a const char*, so it is compared through std::string rather than by pointer.
    button->setGeometry(x, 6, name == std::string("Button4") ? 60 : 36, 26);
    x += button->width() + 4;
  }
  // The loop creates the buttons by name; their pointers are fetched back by object name.
  Button4 = Panel2->findChild<QPushButton*>("Button4");
  Button5 = Panel2->findChild<QPushButton*>("Button5");
  Button6 = Panel2->findChild<QPushButton*>("Button6");
  Button7 = Panel2->findChild<QPushButton*>("Button7");
  Button8 = Panel2->findChild<QPushButton*>("Button8");
  Button9 = Panel2->findChild<QPushButton*>("Button9");
  auto* saveFrame = Named<QPushButton>("SaveFrameButton", QStringLiteral("Кадр в PNG"), Panel2);
  // Two 90 px buttons with a 4 px gap: the first starts at x+12 and ends at x+102, the second
  // starts at x+106 and ends at x+196; x then moves 210 past the old edge.
  saveFrame->setGeometry(x + 12, 6, 90, 26);
  auto* saveFrames = Named<QPushButton>("SaveFramesButton", QStringLiteral("Кадры в PNG"), Panel2);
  saveFrames->setGeometry(x + 106, 6, 90, 26);
  x += 210;
  const std::tuple<const char*, const char*, const char*, QLabel**> readouts[] = {
      {"Label2", "Время", "Label1", &Label1},
      {"Label3", "Шаг", "Label4", &Label4},
      {"Label5", "Выво за 1 с", "Label6", &Label6}};
  // Each read-out is a title at y 2 over a value label at y 18, 96 px apart. The value label shows
  // its own object name until the first ShowFrame sets it.
  for (const auto& [titleName, title, name, label] : readouts) {
    Named<QLabel>(titleName, QString::fromUtf8(title), Panel2)->setGeometry(x, 2, 90, 16);
    *label = Named<QLabel>(name, QString::fromLatin1(name), Panel2);
    (*label)->setGeometry(x, 18, 90, 16);
    x += 96;
  }
  ButtonFit = Named<QPushButton>("ButtonFit", QStringLiteral("Вписать"), Panel2);
  ButtonFit->setToolTip(QStringLiteral("Вся схема в окне (или двойной щелчок по схеме)"));
  ButtonFit->setGeometry(x, 6, 70, 26);
  CheckBoxLabels = Named<QCheckBox>("CheckBoxLabels", QStringLiteral("Номера"), Panel2);
  CheckBoxLabels->setToolTip(QStringLiteral("Номера компонент у их первых объемов"));
  CheckBoxLabels->setGeometry(x + 76, 2, 100, 18);
  CheckBoxProportional =
      Named<QCheckBox>("CheckBoxProportional", QStringLiteral("Пропорции"), Panel2);
  CheckBoxProportional->setToolTip(QStringLiteral("Один масштаб по обеим осям"));
  CheckBoxProportional->setGeometry(x + 76, 20, 100, 18);
  // A child of the page rather than of the panel, so Relayout keeps it under the picture wherever
  // the panel goes.
  LabelHover = Named<QLabel>("LabelHover", QString(), this);

  TrackBar1 = Named<QSlider>("TrackBar1", Qt::Horizontal, Panel2);
  // Slider positions map to times through TrackOffset and TrackScale, both ways: TrackBarPosition
  // sets a position, TrackBar1Change reads one back.
  TrackBar1->setRange(0, 1000);
  TrackBar1->setSingleStep(4);
  TrackBar1->setPageStep(10);
  TrackBar1->setTickInterval(100);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  // Only the height holds; UpdateTrackBarWidth sets the width from the panel's width.
  TrackBar1->setGeometry(10, 42, 200, 30);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(doc_.Playback.TimerInterval);

  connect(Button4, &QPushButton::clicked, this, services_.Command([this] { Button4Click(); }));
  connect(Button5, &QPushButton::clicked, this, services_.Command([this] { Button5Click(); }));
  // Button9, Button8, Button7 and Button6 set speeds 0 to 3.
  connect(Button9, &QPushButton::clicked, this, services_.Command([this] { SpeedClick(0); }));
  connect(Button8, &QPushButton::clicked, this, services_.Command([this] { SpeedClick(1); }));
  connect(Button7, &QPushButton::clicked, this, services_.Command([this] { SpeedClick(2); }));
  connect(Button6, &QPushButton::clicked, this, services_.Command([this] { SpeedClick(3); }));
  connect(saveFrame, &QPushButton::clicked, this, services_.Command([this] { SaveFrame(); }));
  connect(saveFrames, &QPushButton::clicked, this, services_.Command([this] { SaveFrames(); }));
  connect(Timer1, &QTimer::timeout, this, services_.Command([this] { Timer1Timer(); }));
  connect(ButtonFit, &QPushButton::clicked, this, services_.Command([this] { ButtonFitClick(); }));
  connect(CheckBoxLabels, &QCheckBox::clicked, this,
          services_.Command([this] { PaintBox3Paint(); }));
  connect(CheckBoxProportional, &QCheckBox::clicked, this,
          services_.Command([this] { CheckBoxProportionalClick(); }));
  // Mouse tracking delivers moves without a pressed button, so the filter's PictureEvent sees the
  // mouse for the hover read-out.
  PaintBox3->setMouseTracking(true);
  PaintBox3->installEventFilter(this);
  // Each slider move runs as its own command with the position it had.
  connect(TrackBar1, &QSlider::valueChanged, this, [this](int position) {
    services_.RunCommand([this, position] { TrackBar1Change(position); });
  });
}

void TEventsPage::resizeEvent(QResizeEvent*) { Relayout(); }

void TEventsPage::Relayout() {
  const int w = width(), h = height();
  // top and bottom bound what is left for the picture once docked panels take their space.
  int top = 0, bottom = h;
  // Only a legend docked at the top takes space; a floating one lies over the picture.
  if (Panel6Dock == Dock::Top) {
    Panel6->setGeometry(0, 0, w, kLegendHeight);
    top = kLegendHeight;
  }
  if (Panel2Dock == Dock::Top) {
    Panel2->setGeometry(0, top, w, kPanelHeight);
    top += kPanelHeight;
  } else if (Panel2Dock == Dock::Bottom) {
    Panel2->setGeometry(0, h - kPanelHeight, w, kPanelHeight);
    bottom -= kPanelHeight;
  }
  // The hover line always takes its height under the picture.
  bottom -= kHoverHeight;
  // The height never falls below 1 px. Example: h 90 with the panel at the bottom gives bottom
  // 90-81-18 = -9 and top 0, so the picture is 1 px high.
  PaintBox3->setGeometry(0, top, w, std::max(bottom - top, 1));
  LabelHover->setGeometry(4, std::max(bottom, top + 1), std::max(w - 8, 1), kHoverHeight);
  // Raised so floating panels stay above the picture and the hover line.
  Panel6->raise();
  Panel2->raise();
  UpdateTrackBarWidth();
}

void TEventsPage::UpdateTrackBarWidth() {
  TrackBar1->resize(Panel2->width() - 20, TrackBar1->height());
}

void TEventsPage::SyncTimer() {
  // The interval is always refreshed; start and stop run only on a mismatch, so a running timer is
  // not restarted.
  Timer1->setInterval(doc_.Playback.TimerInterval);
  if (doc_.Playback.TimerEnabled && !Timer1->isActive()) Timer1->start();
  if (!doc_.Playback.TimerEnabled && Timer1->isActive()) Timer1->stop();
}

void TEventsPage::PlayFromStart() {
  TPlaybackState& state = doc_.Playback;
  // Time starts at 0 with a step of 0.01.
  state.T = 0.0;
  state.S = 0.01;
  // The transform is recomputed even when the table is too short to play, so the picture fits the
  // view either way.
  RecomputeTransform(doc_.Transform, doc_.Schematic, PaintBox3->width(), PaintBox3->height(),
                     doc_.View);
  const TAnimationTable& table = doc_.AnimationTable;
  if (table.DataRows() < 2) return;
  Play(state, doc_.Schematic, table);
  SyncTimer();
}

void TEventsPage::AnimationTableGrew() {
  // The slider is moved under Guard, so TrackBar1Change ignores the move and the frame shown
  // stays.
  ExtendPlayback(doc_.Playback, doc_.AnimationTable);
  doc_.Playback.Guard = true;
  TrackBar1->setValue(TrackBarPosition(doc_.Playback));
  doc_.Playback.Guard = false;
}

void TEventsPage::PauseOrResume() {
  // Before Play there is nothing to resume: the times and value lines are not prepared.
  if (!doc_.Playback.Prepared) return;
  // Toggled only once Play has prepared the state, as the check above requires.
  doc_.Playback.TimerEnabled = !doc_.Playback.TimerEnabled;
  SyncTimer();
}

void TEventsPage::SetPlaybackSpeed(int speed) {
  SetSpeed(doc_.Playback, speed);
  // Only the interval changes; the timer's running state stays as it was.
  Timer1->setInterval(doc_.Playback.TimerInterval);
}

void TEventsPage::Timer1Timer() {
  TPlaybackState& state = doc_.Playback;
  try {
    // When the frame fails, the timer is stopped before the error goes on, and T is not advanced.
    ShowFrame(state.T);
  } catch (...) {
    // One message, not one per tick: the playback stops on a cell that does not read.
    state.TimerEnabled = false;
    SyncTimer();
    throw;
  }
  state.T += state.S;
}

void TEventsPage::ShowFrame(double t) {
  TPlaybackState& state = doc_.Playback;
  state.T = t;
  const char sep = LocaleDecimalSeparator();
  // A time outside [T1, T2] has its interval searched anew, and the timer then follows whatever
  // TimerEnabled now says.
  if (state.Prepared && (t < state.T1 || t > state.T2)) {
    SearchInterval(state, doc_.Schematic, doc_.AnimationTable);
    SyncTimer();
  }
  // A null frame (a zero-size view) is skipped, but the read-outs and the slider are still
  // updated.
  if (!PaintBox3->Frame.isNull()) {
    PaintSchematic(PaintBox3->Frame, doc_.Schematic, doc_.Transform, t,
                   CheckBoxLabels->isChecked());
    PaintBox3->update();
  }
  ShowHover();  // the value under a mouse that stays, at the new time
  // Guard makes TrackBar1Change ignore the valueChanged this causes, so ShowFrame does not call
  // itself again.
  state.Guard = true;
  TrackBar1->setValue(TrackBarPosition(state));
  state.Guard = false;
  Label1->setText(ToQString(TimeText(t, sep)));
  Label4->setText(ToQString(FormatReal(state.S, sep)));
  Label6->setText(ToQString(RateText(state, sep)));
  emit TimeShown(t);
}

void TEventsPage::TrackBar1Change(int position) {
  TPlaybackState& state = doc_.Playback;
  // A zero TrackScale would divide by zero. Example: position 500, offset 0 and scale 100 give t =
  // 5.
  if (state.TrackScale == 0 || state.Guard) return;
  ShowFrame((position - state.TrackOffset) / state.TrackScale);
}

void TEventsPage::PaintBox3Paint() {
  // A changed model or fit is drawn anew; only playback frames paint over the last one.
  PaintBox3->ClearFrame();
  RecomputeTransform(doc_.Transform, doc_.Schematic, PaintBox3->width(), PaintBox3->height(),
                     doc_.View);
  // Example: 3 legend entries give 3*150+20 = 470 px.
  if (Panel6Dock == Dock::Floating) {  // a floating legend is as wide as its entries
    Panel6->resize(static_cast<int>(LegendEntries(doc_.Schematic).size()) * 150 + 20,
                   Panel6->height());
  }
  PaintBox7->update();
  ShowFrame(doc_.Playback.T);
}

bool TEventsPage::eventFilter(QObject* watched, QEvent* event) {
  // Events the picture's handler takes stop here; the rest go on.
  if (watched == PaintBox3 && PictureEvent(event)) return true;
  // A drag on the legend view moves its parent Panel6; events of other widgets pass unchanged.
  QWidget* panel = watched == Panel2 ? Panel2 : watched == PaintBox7 ? Panel6 : nullptr;
  if (panel == nullptr) return QWidget::eventFilter(watched, event);
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return QWidget::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress:
      if (mouse->button() == Qt::LeftButton) {
        pressPoint_ = mouse->position().toPoint();
        (panel == Panel2 ? Panel2Dock : Panel6Dock) = Dock::Floating;
        dragging_ = true;
      }
      break;
    case QEvent::MouseMove:
      // The panel moves by the mouse's offset from the press point within the panel, so the
      // grabbed spot stays under the mouse.
      if (dragging_) panel->move(panel->pos() + mouse->position().toPoint() - pressPoint_);
      break;
    case QEvent::MouseButtonRelease: {
      const QRect box = PaintBox3->geometry();
      if (panel == Panel2) {
        // Released above the picture's top it docks at the top, past its bottom it docks at the
        // bottom, otherwise it floats 600 px wide.
        if (Panel2->y() < box.top()) {
          Panel2Dock = Dock::Top;
        } else if (Panel2->geometry().bottom() > box.bottom()) {
          Panel2Dock = Dock::Bottom;
        } else {
          Panel2->resize(600, Panel2->height());
        }
      } else if (Panel6->y() < box.top()) {
        Panel6Dock = Dock::Top;
      } else {
        Panel6->resize(static_cast<int>(LegendEntries(doc_.Schematic).size()) * 150 + 20,
                       Panel6->height());
      }
      dragging_ = false;
      // Relayout applies the new dock and places the picture to match.
      Relayout();
      break;
    }
    default:
      break;
  }
  // The events are never consumed, so the panels still get them.
  return QWidget::eventFilter(watched, event);
}

void TEventsPage::SaveFrame() {
  const QString path = services_.AskFileToSave(QStringLiteral("Сохраняем кадр (PNG, SVG или PDF)"),
                                               frameFile_, QStringLiteral("frame.png"));
  if (path.isEmpty()) return;
  const std::string file = ToStdString(path);
  // A PNG copies the frame's pixels; every other kind is drawn anew through a painter.
  if (PictureKindOf(file) == TPictureKind::Png) {
    SavePng(PaintBox3->Frame, file);
    return;
  }
  // The same picture with its outlines and texts as vectors.
  SavePicture(file, PaintBox3->Frame.size(), [&](QPainter& painter) {
    // The background is filled first, as ClearFrame does for the frame.
    painter.fillRect(PaintBox3->Frame.rect(), SchematicBackground());
    PaintSchematic(painter, doc_.Schematic, doc_.Transform, doc_.Playback.T,
                   CheckBoxLabels->isChecked());
  });
}

void TEventsPage::SaveFrames() {
  const TAnimationTable& table = doc_.AnimationTable;
  // At least two rows are needed for a time range to step through.
  if (table.DataRows() < 2) {
    services_.Dialogs().Message(QStringLiteral("Данных нетути!!!"), QStringLiteral("Ошибка"));
    return;
  }
  const QString path = services_.Dialogs().SaveFileName(
      QStringLiteral("Сохраняем кадры (PNG): имя первого кадра, или видео (MP4, WebM, GIF)"),
      services_.ProposedFile(framesFile_, QStringLiteral("frames.png")));
  if (path.isEmpty()) return;
  framesFile_ = path;
  const char sep = LocaleDecimalSeparator();
  // The times are the first column of the first and the last row.
  const double first = AnimationNumber(table, 0, 0);
  const double last = AnimationNumber(table, 0, table.DataRows() - 1);
  // A step that is zero or negative would never end the loop, so 0.01 is used instead.
  const double step = doc_.Playback.S > 0 ? doc_.Playback.S : 0.01;
  if (IsVideoName(ToStdString(path))) {
    SaveVideo(path, first, last, step);
    return;
  }
  const QFileInfo info(path);
  const QString stem = info.dir().filePath(info.completeBaseName());
  std::vector<std::pair<double, QString>> frames;
  // t is computed from the frame count rather than summed, so errors do not build up; the 1e-9
  // step tolerance keeps the last time in, and the series stops at 100000. Example: 0 to 1 by 0.25
  // gives 5 frames, stem_00001.png to stem_00005.png.
  for (double t = first; t <= last + step * 1e-9 && frames.size() < 100000;
       t = first + step * static_cast<double>(frames.size())) {
    frames.emplace_back(
        t, QStringLiteral("%1_%2.png").arg(stem).arg(frames.size() + 1, 5, 10, QLatin1Char('0')));
  }
  // One question for the whole sequence, when it would replace frames saved before.
  for (const auto& [t, file] : frames) {
    // Only the first existing file asks; a refusal saves nothing, a yes covers all of them.
    if (QFileInfo::exists(file)) {
      if (!services_.ConfirmOverwrite(file)) return;
      break;
    }
  }
  for (const auto& [t, file] : frames) {
    // Each frame is rendered on its own at the view's size, without moving the playback or the
    // slider.
    SavePng(RenderFrame(doc_.Schematic, table, t, PaintBox3->size(), true, sep,
                        {doc_.View, CheckBoxLabels->isChecked()}),
            ToStdString(file));
  }
  // Called after the series so the page's state is set back.
  RestoreAfterFrames();
}

}  // namespace telk
