#pragma once

#include <memory>
#include <string>

class QApplication;

namespace telk::cli {

// Drawing without a display: Qt's offscreen platform, with a private runtime folder so that
// Qt has nothing to warn about on standard error. Call before the application object is made.
void UseOffscreenPlatform();

// The application object that drawing without a window needs (charts lay themselves out
// through its events), on the offscreen platform, for as long as it lives.
class TOffscreenApplication {
 public:
  TOffscreenApplication();
  ~TOffscreenApplication();
  TOffscreenApplication(const TOffscreenApplication&) = delete;
  TOffscreenApplication& operator=(const TOffscreenApplication&) = delete;

 private:
  int argc_ = 1;
  char name_[9] = "telk-cli";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> application_;
};

}  // namespace telk::cli
