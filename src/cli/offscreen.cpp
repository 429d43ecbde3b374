#include "cli/offscreen.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "shell/numbertext.h"

namespace telk::cli {

void UseOffscreenPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const std::string runtime = "/tmp/telk-runtime-" + std::to_string(::getuid());
    ::mkdir(runtime.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
}

TPixelSize ParsePixelSize(const std::string& text) {
  const size_t x = text.find('x');
  return {IntOrZero(text.substr(0, x)), x == std::string::npos ? 0 : IntOrZero(text.substr(x + 1))};
}

}  // namespace telk::cli
