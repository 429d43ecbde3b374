#include "ui/backgroundtask.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <exception>
#include <thread>

namespace telk {

bool RunInBackground(QWidget* parent, const QString& text,
                     const std::function<void(TTaskProgress&)>& work,
                     const std::function<void(int)>& onPercent) {
  TTaskProgress progress;
  std::atomic<bool> finished{false};
  std::exception_ptr failure;

  QProgressDialog dialog(text, QStringLiteral("Отмена"), 0, 100, parent);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setMinimumDuration(400);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  QObject::connect(&dialog, &QProgressDialog::canceled, [&] { progress.cancelled = true; });

  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
    // Wakes the loop below now rather than at the next tick of the poll.
    QMetaObject::invokeMethod(
        &dialog, [] {}, Qt::QueuedConnection);
  });

  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    const int percent = progress.percent;
    dialog.setValue(std::max(percent, 0));
    if (onPercent && percent >= 0) onPercent(percent);
  });
  poll.start(25);
  // Windows repaint meanwhile; the user's input waits until the dialog shows, and then the
  // modal dialog takes it, so no other command starts before this one ends.
  while (!finished) {
    const auto input =
        dialog.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    QCoreApplication::processEvents(input | QEventLoop::WaitForMoreEvents);
  }
  worker.join();
  poll.stop();
  if (onPercent && progress.percent >= 0) onPercent(progress.percent);
  if (failure) std::rethrow_exception(failure);
  return !progress.cancelled;
}

}  // namespace telk
