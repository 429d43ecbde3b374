/*
 * Mouse events that reach the schematic go through PictureEvent, which turns them into calls of
 * HoverAt, ClickAt, PanBy, ZoomAt or the fit. Nearly all of these calls are wrapped in the page
 * services' RunCommand, so an error becomes a message. The press point and the panning flag carry
 * one left-button gesture from press to release and decide whether it ends as a pan or a click.
 * Zoom, pan and fit change the document's view and then repaint through PaintBox3Paint, while
 * hover_ keeps the mouse point so ShowHover can rebuild its read-out.
 */
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

#include "animation/explore.h"
#include "document/document.h"
#include "ui/eventspage.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"

// The mouse on the schematic of the page "События": the volume under it, a click that
// picks it, the wheel's zoom, a drag that pans, a double-click that fits again.
namespace telk {
namespace {

// A press that moves farther than this before its release pans; a shorter one clicks.
constexpr int kDragDistance = 3;

}  // namespace

// Left-button press, release and double-click and every wheel event are taken (true), so the paint
// box does not also get them; moves, leaves and other buttons pass on (false).
bool TEventsPage::PictureEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      // Distance is Manhattan length: a move of 2 right and 2 down (4) starts a pan, 1 and 1 (2)
      // does not; once set, panning_ stays on until the release.
      if (pressOnPicture_ && !panning_ &&
          (at - *pressOnPicture_).manhattanLength() > kDragDistance) {
        panning_ = true;
      }
      if (panning_) {
        // RunCommand runs the lambda at once, before pressOnPicture_ moves to the mouse, so each
        // move pans only by the distance since the previous one.
        services_.RunCommand([this, at] { PanBy(at - *pressOnPicture_); });
        pressOnPicture_ = at;
      }
      // The hover read-out follows the mouse during a pan too.
      services_.RunCommand([this, at] { HoverAt(at); });
      return false;
    }
    case QEvent::Leave:
      HoverLeft();
      return false;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      // A new press clears any pan state left over.
      pressOnPicture_ = mouse->position().toPoint();
      panning_ = false;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A release with no press recorded on the picture is passed on untouched.
      if (mouse->button() != Qt::LeftButton || !pressOnPicture_) return false;
      const bool clicked = !panning_;
      pressOnPicture_.reset();
      panning_ = false;
      const QPoint at = mouse->position().toPoint();
      // Only a release that never panned picks a volume, at the release point.
      if (clicked) services_.RunCommand([this, at] { ClickAt(at); });
      return true;
    }
    case QEvent::MouseButtonDblClick:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      services_.RunCommand([this] { ButtonFitClick(); });
      return true;
    case QEvent::Wheel: {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // One notch (120) zooms by a fifth.
      const double factor = std::pow(1.2, wheel->angleDelta().y() / 120.0);
      const QPoint at = wheel->position().toPoint();
      if (factor != 1.0) services_.RunCommand([this, at, factor] { ZoomAt(at, factor); });
      return true;
    }
    default:
      return false;
  }
}

void TEventsPage::HoverAt(QPoint pixel) {
  hover_ = pixel;
  ShowHover();
}

void TEventsPage::HoverLeft() {
  hover_.reset();
  ShowHover();
}

void TEventsPage::ShowHover() {
  QString text;
  if (hover_) {
    // The text stays empty off the picture or between volumes; it reads the playback's time, so
    // the same pixel can read differently as time moves.
    if (const auto at = VolumeAt(doc_.Schematic, doc_.Transform, hover_->x(), hover_->y())) {
      const TSeries& series = *doc_.Schematic.Series[at->Series];
      text = ToQString(VolumeReadout(series, series.Volumes[at->Volume], doc_.Playback.T,
                                     doc_.Playback.Prepared, LocaleDecimalSeparator()));
    }
  }
  // Label and tooltip are set only when the text changes, not on every move over the same volume.
  if (LabelHover->text() != text) {
    LabelHover->setText(text);
    PaintBox3->setToolTip(text);
  }
}

void TEventsPage::ClickAt(QPoint pixel) {
  const auto at = VolumeAt(doc_.Schematic, doc_.Transform, pixel.x(), pixel.y());
  if (!at) return;
  emit VolumePicked(static_cast<int>(at->Series), static_cast<int>(at->Volume));
}

void TEventsPage::ZoomAt(QPoint pixel, double factor) {
  // The view changes first; PaintBox3Paint then redraws with it.
  doc_.View.ZoomAbout(factor, pixel.x(), pixel.y());
  PaintBox3Paint();
}

void TEventsPage::PanBy(QPoint delta) {
  doc_.View.PanBy(delta.x(), delta.y());
  PaintBox3Paint();
}

void TEventsPage::FitPicture() {
  doc_.View.Reset();
  PaintBox3Paint();
}

void TEventsPage::ToggleProportionalScale() {
  // The box's state is copied, not inverted, so the view matches what the box shows; the reset
  // drops any zoom or pan.
  doc_.View.Proportional = CheckBoxProportional->isChecked();
  doc_.View.Reset();
  PaintBox3Paint();
}

}  // namespace telk
