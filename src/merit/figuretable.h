#pragma once

#include <optional>
#include <string>
#include <vector>

#include "merit/historyfigures.h"
#include "table/datatable.h"

namespace telk {

// The names of the fields of a row of figures: the variable, then the figures; for each
// crossing value (as the user wrote it) the times up and down; the drift and range when
// asked.
std::vector<std::string> FigureHeader(const std::vector<std::string>& crossTexts, bool steady);

// The texts of a row of figures: single-precision values and times as the shortest texts
// that read back (as the CSV of extract writes them), figures computed in double precision
// as the shortest double texts; an empty text for a crossing that does not happen.
std::vector<std::string> FigureFields(const std::string& variable, const THistoryFigures& figures,
                                      bool steady);

// The figures of every value column (column 1 on) of a data table, row by row in the
// table's order, taking only the rows it gained since the last time (a followed file); a
// cell that is not a number is left out of its column.
class TTableFigures {
 public:
  // Takes the rows the table gained; a table of another width starts over.
  void Follow(const TDataTable& table);
  // Forgets every row: the next Follow starts over (the table was read anew).
  void Clear() { stats_.clear(); }
  // None for a column without a number.
  std::vector<std::optional<THistoryFigures>> Figures() const;

 private:
  std::vector<THistoryStats> stats_;
  size_t rows_ = 0;  // taken so far
};

}  // namespace telk
