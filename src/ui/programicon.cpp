/*
 * Draws the program's icon in code and caches it, and gives the windows' font. The picture is a
 * dark blue square with a red bar along its lower part and a bold white "T" above it. It is laid
 * out on a 32 x 32 grid and scaled to each requested size.
 */
#include "ui/programicon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace telk {

QImage ProgramIconImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(QColor(0, 64, 128));
  QPainter painter(&image);
  // Antialiasing is used only above 32 pixels, so the 16 and 32 pixel pictures keep hard edges.
  painter.setRenderHint(QPainter::Antialiasing, size > 32);
  // A size of 48 scales by 1.5, so the bar at 4..28 x 20..28 lands at 6..42 x 30..42.
  painter.scale(size / 32.0, size / 32.0);                      // drawn on a 32 x 32 grid
  painter.fillRect(QRectF(4, 20, 24, 8), QColor(220, 40, 40));  // a heated volume
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(18);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, 32, 20), Qt::AlignCenter, QStringLiteral("T"));
  return image;
}

QIcon ProgramIcon() {
  // A function-local static, built on the first call from the 16, 32 and 48 pixel pictures; every
  // later call returns that same icon.
  static const QIcon icon = [] {
    QIcon drawn;
    for (const int size : {16, 32, 48}) drawn.addPixmap(QPixmap::fromImage(ProgramIconImage(size)));
    return drawn;
  }();
  return icon;
}

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(13);
  return font;
}

}  // namespace telk
