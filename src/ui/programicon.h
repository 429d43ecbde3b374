#pragma once

#include <QFont>
#include <QIcon>
#include <QImage>

namespace telk {

// The program's icon drawn at the given size (its design is a 32 x 32 picture).
QImage ProgramIconImage(int size);

// The program's icon for its windows, drawn once.
QIcon ProgramIcon();

// The font of the program's windows: "MS Sans Serif" of 13 pixels, or its nearest match.
QFont WindowFont();

}  // namespace telk
