#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace telk {

class TPageServices;
struct TDocument;

// The schematic's paint box: it shows the frame drawn last, kept in an image so that a
// new frame paints over the old one without flicker.
class TSchematicView final : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  QImage Frame;
  // Starts a new picture: the background, in the paint box's size (none while it has no size).
  void ClearFrame();

 signals:
  void Resized();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// The legend strip.
class TLegendView final : public QWidget {
  Q_OBJECT
 public:
  TLegendView(TDocument& document, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDocument& doc_;
};

// The page "События": the schematic coloured for the current time, its legend and playback.
class TEventsPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TEventsPage(TPageServices& services);

  void PlayFromStart();
  void PauseOrResume();
  void SetPlaybackSpeed(int speed);  // 0 "|>", 1 ">", 2 ">>", 3 ">>>"
  void FitPicture();                 // back to the fit ("Вписать", a double-click)
  void ToggleProportionalScale();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void Button4Click() { PlayFromStart(); }                         // "Плэй"
  void Button5Click() { PauseOrResume(); }                         // "||"
  void SpeedClick(int speed) { SetPlaybackSpeed(speed); }          // "|>", ">", ">>", ">>>"
  void ButtonFitClick() { FitPicture(); }                          // "Вписать"
  void CheckBoxProportionalClick() { ToggleProportionalScale(); }  // "Пропорции"
  // The animation table gained rows: the track bar spans them, a playback goes on into them.
  void AnimationTableGrew();  // Play
  void Timer1Timer();
  void TrackBar1Change(int position);
  // Shows the frame at time t: moves the interval, draws, sets the track bar and read-outs.
  void ShowFrame(double t);
  // Fits the schematic to the paint box again and shows the current frame.
  void PaintBox3Paint();
  void SaveFrame();  // the current frame as PNG
  // The frames from the first to the last time, one per step, as PNGs or, by the name's
  // ending, a video (.mp4, .webm, .gif).
  void SaveFrames();

  // Exploring the picture with the mouse, at pixels of the paint box.
  void HoverAt(QPoint pixel);  // the read-out of the volume under the mouse
  void HoverLeft();
  void ClickAt(QPoint pixel);  // picks the volume's series and volume in the builder
  void ZoomAt(QPoint pixel, double factor);
  void PanBy(QPoint delta);

  QWidget* Panel6 = nullptr;
  TLegendView* PaintBox7 = nullptr;
  TSchematicView* PaintBox3 = nullptr;
  QWidget* Panel2 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button9 = nullptr;
  QSlider* TrackBar1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* LabelHover = nullptr;  // the volume under the mouse
  QPushButton* ButtonFit = nullptr;
  QCheckBox* CheckBoxLabels = nullptr;
  QCheckBox* CheckBoxProportional = nullptr;
  QTimer* Timer1 = nullptr;

  enum class Dock { Top, Bottom, Floating };
  Dock Panel2Dock = Dock::Bottom;
  Dock Panel6Dock = Dock::Top;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // The animation shows time t (the profiles may follow it).
  void TimeShown(double t);
  // A click on the picture picked a volume: series and volume from 0.
  void VolumePicked(int series, int volume);

 private:
  void Relayout();
  void UpdateTrackBarWidth();
  void SyncTimer();
  void SaveVideo(const QString& path, double first, double last, double step);
  // After frames painted with lines of their own times: the current ones back, the playback on.
  void RestoreAfterFrames();
  TPageServices& services_;
  TDocument& doc_;
  QString frameFile_;   // the frame saved last in this run
  QString framesFile_;  // the first frame of the sequence saved last in this run
  bool dragging_ = false;
  QPoint pressPoint_;
  // The mouse on the picture: where it is (for the read-out during playback), where the left
  // button went down, and whether it has moved far enough since to pan.
  std::optional<QPoint> hover_;
  std::optional<QPoint> pressOnPicture_;
  bool panning_ = false;
  bool PictureEvent(QEvent* event);
  void ShowHover();
};

}  // namespace telk
