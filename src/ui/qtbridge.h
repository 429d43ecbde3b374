#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "shell/textfile.h"

namespace telk {

inline QString ToQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToStdString(const QString& text) { return text.toStdString(); }

QStringList ToQStringList(const TextLines& lines);

// The decimal separator of the user's locale, as the logic library takes it.
char LocaleDecimalSeparator();

}  // namespace telk
