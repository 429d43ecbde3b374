/*
 * Builds, orders and sizes the component and junction tables. MakeJunctionTable turns junctions
 * into text rows. SortComponentTable reorders rows that are already built by the number in their
 * first cell, and the width functions split a client width among the columns.
 */
#include "deck/componenttable.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "shell/numbertext.h"

namespace telk {
namespace {

std::string EndText(const TComponentEnd& end) {
  return std::to_string(end.Component) + "   " + std::to_string(end.Volume);
}

constexpr int kLastPlacedKey = 1999;

}  // namespace

std::vector<std::string> ComponentTableHeader() { return {"№№", "Имя", "Тип"}; }

TTableRows MakeJunctionTable(const std::vector<TRelapCompJun>& junctions) {
  TTableRows rows;
  rows.reserve(junctions.size() + 1);
  rows.push_back({"Номер", "Имя", "Тип", "Из (вход)", "В  (выход)"});
  for (const TRelapCompJun& j : junctions) {
    // The inlet column shows the junction's Second end and the outlet column its First end.
    rows.push_back({std::to_string(j.Number), j.Name, j.Type, EndText(j.Second), EndText(j.First)});
  }
  return rows;
}

void SortComponentTable(TTableRows& rows) {
  // An empty table has no header either, so it stays empty; otherwise the old header row is
  // dropped and ComponentTableHeader() is put in its place.
  if (rows.empty()) return;
  struct Entry {
    std::optional<int32_t> number;
    size_t row;
  };
  // The row placed for each key: the last one holding it. Components keep their
  // numbers as keys, heat structures 1CCCG map to 1CCCG - 9000.
  std::array<size_t, kLastPlacedKey + 1> placedRow{};
  std::vector<Entry> entries;
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::optional<int32_t> number = rows[r].empty() ? std::nullopt : ParseInt(rows[r][0]);
    entries.push_back({number, r});
    int32_t key = number.value_or(0);
    // Component 250 keeps key 250, while heat structure 10250 gets key 1250. Heat structure 11000
    // gets 2000, which falls outside the placed range. A later row with the same key overwrites
    // the earlier one in placedRow.
    if (key > 1000) key -= 9000;
    if (key >= 1 && key <= kLastPlacedKey) placedRow[key] = r;
  }

  TTableRows sorted;
  sorted.reserve(rows.size());
  sorted.push_back(ComponentTableHeader());
  std::vector<bool> placed(rows.size(), false);
  // Walking the array in index order yields the placed rows in key order.
  for (size_t row : placedRow) {
    if (row == 0) continue;
    sorted.push_back(std::move(rows[row]));
    placed[row] = true;
  }
  std::erase_if(entries, [&](const Entry& e) { return placed[e.row]; });
  // Numbered rows come first in ascending order and rows whose number does not read come last;
  // stable_sort keeps ties in their given order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
    return a.number.value_or(0) < b.number.value_or(0);
  });
  for (const Entry& e : entries) sorted.push_back(std::move(rows[e.row]));
  rows = std::move(sorted);
}

std::vector<int> ComponentTableColumnWidths(int clientWidth) {
  // For example, width 462 gives {60, 200, 200}.
  const int other = (clientWidth - 62) / 2;
  return {60, other, other};
}

std::vector<int> JunctionTableColumnWidths(int clientWidth) {
  const int c = (clientWidth - 42) / 4;
  // The first column takes what the four equal columns leave: width 445 gives c = 100 and {41,
  // 100, 100, 100, 100}, which sums to 441.
  return {clientWidth - 4 * c - 4, c, c, c, c};
}

}  // namespace telk
