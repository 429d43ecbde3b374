#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "ui/qtbridge.h"

// What the files of the page "Запрос и RSTPLT" share.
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

}  // namespace telk::requestpage
