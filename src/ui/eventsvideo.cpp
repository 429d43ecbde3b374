// The animation of the page "События" as a video: the frames from the first to the last
// time, one per step, handed to the ffmpeg program as they are painted.
#include <QCheckBox>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "animation/animation.h"
#include "document/document.h"
#include "paint/schematicpainter.h"
#include "paint/videofile.h"
#include "ui/eventspage.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {

void TEventsPage::SaveVideo(const QString& path, double first, double last, double step) {
  if (FindFfmpeg().empty()) {
    services_.Dialogs().Message(
        QStringLiteral("Для видео нужна программа ffmpeg (пакет ffmpeg); кадры PNG пишутся и "
                       "без неё"),
        QStringLiteral("Ошибка"));
    return;
  }
  if (QFileInfo::exists(path) && !services_.ConfirmOverwrite(path)) return;
  const TAnimationTable& table = doc_.AnimationTable;
  // The video plays as the animation does: a frame per tick of the timer, each a step on.
  const double framesPerSecond = 1000.0 / std::max(1, doc_.Playback.TimerInterval);
  const int count =
      static_cast<int>(std::min(100000.0, std::floor((last - first) / step + 1e-9) + 1));
  // The frames draw the volumes with lines of their own times, on the window's thread: the
  // playback waits meanwhile.
  Timer1->stop();
  // Whatever ends the video (done, "Отмена", an error), the volumes get the current lines
  // back and the playback goes on.
  struct TRestore {
    TEventsPage& page;
    ~TRestore() { page.RestoreAfterFrames(); }
  } restore{*this};
  QProgressDialog progress(QStringLiteral("Запись видео..."), QStringLiteral("Отмена"), 0, count,
                           this);
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  std::optional<TVideoWriter> video;  // ended early (an error, "Отмена"), it leaves no file
  const char sep = LocaleDecimalSeparator();
  for (int n = 0; n < count && !progress.wasCanceled(); ++n) {
    const QImage frame = RenderFrame(doc_.Schematic, table, first + step * n, PaintBox3->size(),
                                     true, sep, {doc_.View, CheckBoxLabels->isChecked()});
    if (!video) video.emplace(ToStdString(path), frame.size(), framesPerSecond);
    video->Add(frame);
    progress.setValue(n + 1);
  }
  if (!progress.wasCanceled() && video) video->Finish();
}

void TEventsPage::RestoreAfterFrames() {
  const TAnimationTable& table = doc_.AnimationTable;
  const TPlaybackState& state = doc_.Playback;
  if (state.Prepared && state.K + 1 < static_cast<int>(table.DataRows())) {
    ComputeValueLines(doc_.Schematic, table, static_cast<size_t>(state.K), state.T1, state.T2);
  }
  SyncTimer();
}

}  // namespace telk
