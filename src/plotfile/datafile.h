#pragma once

#include <span>
#include <string>

#include "shell/stringtable.h"
#include "shell/textfile.h"

namespace telk {

// The data rows of the data table (row 2 on) as lines of the data file: every cell preceded
// by two blanks, exactly as the table holds it.
TextLines DataFileLines(const TTableRows& table);

// One line of the data file from the texts of a row, CR LF not included.
void AppendDataFileLine(std::string& out, const std::vector<std::string>& cells);

// The same line straight from the numbers of an extracted row.
void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep);

}  // namespace telk
