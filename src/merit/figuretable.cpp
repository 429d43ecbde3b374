/*
 * Turns the figures of histories into rows of text and gathers those figures from a data table.
 * FigureHeader and FigureFields build rows in the same order: the twelve fixed fields, then two
 * per crossing, then drift and range when steady. TTableFigures keeps one THistoryStats per value
 * column and a count of rows taken, so each Follow adds only the rows gained since the last;
 * Figures reads the columns out.
 */
#include "merit/figuretable.h"

#include <charconv>
#include <cmath>

#include "shell/shortestreal.h"

namespace telk {
namespace {

// A crossing, drift or range that is absent becomes an empty field, so every row keeps the
// header's width.
std::string OptionalText(const std::optional<double>& value) {
  return value ? ShortestDoubleText(*value) : std::string();
}

}  // namespace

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
                                     ShortestSingleText(f.firstTime),
                                     ShortestSingleText(f.first),
                                     ShortestSingleText(f.lastTime),
                                     ShortestSingleText(f.last),
                                     ShortestSingleText(f.minimum),
                                     ShortestSingleText(f.minimumTime),
                                     ShortestSingleText(f.maximum),
                                     ShortestSingleText(f.maximumTime),
                                     ShortestDoubleText(f.mean),
                                     ShortestDoubleText(f.integral)};
  // Two fields per crossing, in the figures' order, as the header gives two per crossing text.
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

void TTableFigures::Follow(const TDataTable& table) {
  // Column 0 holds the times, so the value columns are the rest; a table without columns has none.
  const size_t columns = table.ColumnCount() > 0 ? table.ColumnCount() - 1 : 0;
  // A new width, or fewer rows than already taken, starts over: with rows_ at 10 and the table now
  // 4 rows, every column is reset and read from row 0. The stats have no crossing values and no
  // steady window.
  if (stats_.size() != columns || rows_ > table.DataRows()) {
    stats_.assign(columns, THistoryStats({}, 0));
    rows_ = 0;
  }
  for (; rows_ < table.DataRows(); ++rows_) {
    const std::optional<double> time = table.Number(0, rows_);
    // A row whose time is not a number adds to no column but still counts as taken.
    if (!time) continue;
    for (size_t k = 0; k < columns; ++k) {
      if (const std::optional<double> value = table.Number(k + 1, rows_)) {
        stats_[k].Add(*time, *value);
      }
    }
  }
}

std::vector<std::optional<THistoryFigures>> TTableFigures::Figures() const {
  std::vector<std::optional<THistoryFigures>> figures;
  for (const THistoryStats& stats : stats_) figures.push_back(stats.Figures());
  return figures;
}

}  // namespace telk
