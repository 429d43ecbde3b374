#include "merit/figuretable.h"

#include <charconv>
#include <cmath>

#include "shell/shortestreal.h"

namespace telk {
namespace {

std::string Shortest32(double value) {
  std::string text;
  AppendShortestReal32(text, static_cast<float>(value));
  return text;
}

std::string OptionalText(const std::optional<double>& value) {
  return value ? ShortestDoubleText(*value) : std::string();
}

}  // namespace

std::string ShortestDoubleText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::vector<std::string> FigureHeader(const std::vector<std::string>& crossTexts, bool steady) {
  std::vector<std::string> header = {
      "переменная", "записей",   "время_первой", "первое",     "время_последней", "последнее",
      "мин",        "время_мин", "макс",         "время_макс", "среднее",         "интеграл"};
  for (const std::string& v : crossTexts) {
    header.push_back("вверх_" + v);
    header.push_back("вниз_" + v);
  }
  if (steady) {
    header.push_back("дрейф");
    header.push_back("размах");
  }
  return header;
}

std::vector<std::string> FigureFields(const std::string& variable, const THistoryFigures& f,
                                      bool steady) {
  std::vector<std::string> fields = {variable,
                                     std::to_string(f.records),
                                     Shortest32(f.firstTime),
                                     Shortest32(f.first),
                                     Shortest32(f.lastTime),
                                     Shortest32(f.last),
                                     Shortest32(f.minimum),
                                     Shortest32(f.minimumTime),
                                     Shortest32(f.maximum),
                                     Shortest32(f.maximumTime),
                                     ShortestDoubleText(f.mean),
                                     ShortestDoubleText(f.integral)};
  for (const TCrossing& crossing : f.crossings) {
    fields.push_back(OptionalText(crossing.up));
    fields.push_back(OptionalText(crossing.down));
  }
  if (steady) {
    fields.push_back(OptionalText(f.drift));
    fields.push_back(OptionalText(f.range));
  }
  return fields;
}

std::vector<std::optional<THistoryFigures>> TableFigures(const TDataTable& table) {
  std::vector<std::optional<THistoryFigures>> figures;
  for (size_t column = 1; column < table.ColumnCount(); ++column) {
    THistoryStats stats({}, 0);
    for (size_t row = 0; row < table.DataRows(); ++row) {
      const std::optional<double> time = table.Number(0, row);
      const std::optional<double> value = table.Number(column, row);
      if (time && value) stats.Add(*time, *value);
    }
    figures.push_back(stats.Figures());
  }
  return figures;
}

}  // namespace telk
