/*
 * Converts lines of std::string into Qt string lists and reads the locale's decimal separator for
 * the logic library.
 */
#include "ui/qtbridge.h"

#include <QLocale>

namespace telk {

QStringList ToQStringList(const TextLines& lines) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) list.append(ToQString(line));
  return list;
}

char LocaleDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  // A separator longer than one character or outside ASCII cannot be a single char, so '.' is used
  // then.
  return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                        : '.';
}

}  // namespace telk
