#pragma once

#include <vector>

#include "deck/componentmodel.h"
#include "shell/stringtable.h"

namespace telk {

// Header row of the component table.
std::vector<std::string> ComponentTableHeader();

// The junction table: a header row, then one row per junction (number, name, type, the
// second end, the first end), each end as component, three blanks, volume.
TTableRows MakeJunctionTable(const std::vector<TRelapCompJun>& junctions);

// Orders the data rows of the component table (header in row 0) by component number:
// components 1..999 first, then heat structures 10001..10999, each number once (the last
// row holding it). Rows that have no place there (heat structures from 11000 up,
// repeated numbers) follow in ascending order of their number, rows whose number does
// not read last; ties keep their order.
void SortComponentTable(TTableRows& rows);

// Column widths of the two tables for the given width of the table's client area.
std::vector<int> ComponentTableColumnWidths(int clientWidth);
std::vector<int> JunctionTableColumnWidths(int clientWidth);

}  // namespace telk
