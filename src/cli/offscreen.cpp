#include "cli/offscreen.h"

#include <QApplication>
#include <QHashSeed>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace telk::cli {

void UseOffscreenPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const std::string runtime = "/tmp/telk-runtime-" + std::to_string(::getuid());
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
}

TOffscreenApplication::TOffscreenApplication() {
  UseOffscreenPlatform();
  // Qt's hash tables order what they hold by a seed drawn per process, and the PDF writer
  // lists a font's glyphs in that order: a fixed seed makes the same picture the same bytes.
  QHashSeed::setDeterministicGlobalSeed();
  application_ = std::make_unique<QApplication>(argc_, argv_);
}

TOffscreenApplication::~TOffscreenApplication() = default;

}  // namespace telk::cli
