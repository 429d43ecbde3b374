#pragma once

namespace telk::cli {

// Drawing without a display: Qt's offscreen platform, with a private runtime folder so that
// Qt has nothing to warn about on standard error. Call before the application object is made.
void UseOffscreenPlatform();

}  // namespace telk::cli
