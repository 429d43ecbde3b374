#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/stringtable.h"

namespace telk {

// One time history of the data table: column 0 against another column, rows 2 on.
struct TCurve {
  std::vector<double> x;
  std::vector<double> y;
  std::string error;  // set when a cell did not read; the points before it are kept
};

// Reads the curve of the column; empty when the table has no such column. Stops at the
// first cell that is not a number with the standard conversion message.
TCurve ReadCurve(const TTableRows& table, size_t column, char decimalSeparator);

// Whether the table has the column (in its first header row).
bool HasColumn(const TTableRows& table, size_t column);

// The indices of the points to hand to a chart that is `columns` pixels wide over x from
// xFrom to xTo: of each run of points that fall in one pixel column, the first, the lowest,
// the highest and the last, in their order. Every minimum and maximum that can show at that
// width stays; points outside the range are kept as they are (the lines leave the plot).
std::vector<size_t> ReduceToPixelColumns(const std::vector<double>& x, const std::vector<double>& y,
                                         double xFrom, double xTo, int columns);

// The axis value at a pixel, by the straight line through two pixels and their values;
// beyond them it extrapolates.
double ValueAtPixel(double pixel, double pixelA, double valueA, double pixelB, double valueB);

}  // namespace telk
