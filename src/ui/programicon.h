#pragma once

#include <QFont>
#include <QIcon>

namespace telk {

// The program's 32 x 32 icon, drawn once.
QIcon ProgramIcon();

// The font of the program's windows: "MS Sans Serif" of 13 pixels, or its nearest match.
QFont WindowFont();

}  // namespace telk
