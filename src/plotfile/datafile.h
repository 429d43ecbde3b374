#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>

#include "shell/stringtable.h"
#include "shell/textfile.h"

namespace telk {

// The data rows of the data table (row 2 on) as lines of the data file: every cell preceded
// by two blanks, exactly as the table holds it.
TextLines DataFileLines(const TTableRows& table);

// Writes the data file of the table through a temporary file, line by line, never holding
// all of it in memory. `progress` gets 0..100 now and then and returns false to stop: the
// old file then stays as it was. Returns false when stopped. Errors throw Error naming the
// file. (A table with a cell outside ASCII, which only a user's edit can bring, is written
// whole in the program's code page, as every text file is.)
bool WriteDataFile(const std::filesystem::path& path, const TTableRows& table,
                   const std::function<bool(int percent)>& progress = {});

// One line of the data file from the texts of a row, CR LF not included.
void AppendDataFileLine(std::string& out, const std::vector<std::string>& cells);

// The same line straight from the numbers of an extracted row.
void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep);

}  // namespace telk
