#pragma once

#include <filesystem>
#include <functional>

#include "shell/progress.h"
#include "shell/textfile.h"
#include "table/datatable.h"

namespace telk {

// The data rows of the table as lines of the data file: every cell preceded by two blanks,
// exactly as the table shows it.
TextLines DataFileLines(const TDataTable& table);

// Writes the data file of the table through a temporary file, line by line, never holding
// all of it in memory. `progress` is told of the rows written now and then and returns
// false to stop: the old file then stays as it was. Returns false when stopped. Errors throw
// Error naming the file. (A table with a cell outside ASCII, which only a user's edit can
// bring, is written whole in the program's code page, as every text file is.)
bool WriteDataFile(const std::filesystem::path& path, const TDataTable& table,
                   const TProgress& progress = {});

}  // namespace telk
