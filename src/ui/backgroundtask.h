#pragma once

#include <QString>
#include <atomic>
#include <functional>

#include "shell/progress.h"

class QWidget;

namespace telk {

// What long work shares with the window that waits for it.
struct TTaskProgress {
  std::atomic<int> percent{-1};        // 0..100 for a progress bar; -1 until the work says
  std::atomic<bool> cancelled{false};  // set when the user presses "Отмена"

  // What the work reports to: the bar's percent (a report of no whole only asks); false
  // once cancelled.
  TProgress Told() {
    return [this](int64_t done, int64_t whole) {
      if (whole > 0) percent = Percent(done, whole);
      return !cancelled.load();
    };
  }
};

// Runs work on a worker thread while the windows stay painted. A progress dialog with a
// cancel button appears when the work takes longer than a moment; `onPercent` sees the
// progress on the window's thread, once the work has reported some. Returns false when the user
// cancelled. An exception of the work is thrown again here.
bool RunInBackground(QWidget* parent, const QString& text,
                     const std::function<void(TTaskProgress&)>& work,
                     const std::function<void(int)>& onPercent = {});

}  // namespace telk
