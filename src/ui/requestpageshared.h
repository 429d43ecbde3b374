#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <string>
#include <vector>

#include "ui/qtbridge.h"

class QToolButton;

namespace telk {
class TPageServices;
class TResultFile;
}  // namespace telk

// What the panels of the page "Запрос и RSTPLT" share.
namespace telk::requestpage {

inline const QString kError = QStringLiteral("Ошибка");
inline const QString kNoData = QStringLiteral("Данных нетути!!!");

inline QStringList ToItems(const std::vector<std::string>& texts) {
  QStringList items;
  items.reserve(static_cast<qsizetype>(texts.size()));
  for (const auto& text : texts) items.append(ToQString(text));
  return items;
}

inline std::vector<std::string> ItemTexts(const QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(ToStdString(list->item(i)->text()));
  return texts;
}

// The glyph buttons of the page, all of one size.
QToolButton* Glyph(const char* name, const QString& hint, QStyle::StandardPixmap glyph,
                   QWidget* parent);

// Asks for a calculation's file, a restart-plot or a strip file (remembered as the
// document's), and its path; an empty text when the command should stop.
QString AskPlotFile(TPageServices& services);
// Says that the file has no variable list, and what was left as it was.
void ReportNoVariableList(TPageServices& services, const TResultFile& file, const QString& kept);
// Says what of a damaged or growing file could not be read.
void ShowProblems(TPageServices& services, const TResultFile& file);
// The overwrite question and the "Прочти" note; false when the user declined.
bool ConfirmWrite(TPageServices& services, const QString& path);

}  // namespace telk::requestpage
