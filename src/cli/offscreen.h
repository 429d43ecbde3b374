#pragma once

#include <string>

namespace telk::cli {

// Drawing without a display: Qt's offscreen platform, with a private runtime folder so that
// Qt has nothing to warn about on standard error. Call before the application object is made.
void UseOffscreenPlatform();

// The width and height of a --size text "WxH"; 0 for a part that is not a number.
struct TPixelSize {
  int width = 0, height = 0;
};
TPixelSize ParsePixelSize(const std::string& text);

}  // namespace telk::cli
