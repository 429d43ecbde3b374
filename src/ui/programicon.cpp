#include "ui/programicon.h"

#include <QPainter>
#include <QPixmap>

namespace telk {

QIcon ProgramIcon() {
  static const QIcon icon = [] {
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0, 64, 128));
    QPainter painter(&pixmap);
    painter.fillRect(4, 20, 24, 8, QColor(220, 40, 40));  // a heated volume
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 20), Qt::AlignCenter, QStringLiteral("T"));
    return QIcon(pixmap);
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
