/*
 * Writes the data table as a data file and reads one back. Only the rows from HeaderRows() on are
 * written, each cell led by kDataFileCellLead. Tables whose edits are all ASCII stream through an
 * atomic writer in chunks of about 1 MiB, and other tables are written whole by WriteTextFile.
 */
#include "document/datatablefile.h"

#include <algorithm>

#include "animation/animation.h"
#include "plotfile/datafile.h"

namespace telk {
namespace {

void AppendLine(std::string& out, const TDataTable& table, size_t row) {
  for (size_t c = 0; c < table.ColumnCount(); ++c) {
    out += kDataFileCellLead;
    table.AppendCell(out, c, row);
  }
}

bool EditsAreAscii(const TDataTable& table) {
  return std::all_of(table.Edits().begin(), table.Edits().end(), [](const auto& edit) {
    const std::string& text = edit.second;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  });
}

}  // namespace

TextLines DataFileLines(const TDataTable& table) {
  TextLines lines;
  for (size_t r = table.HeaderRows(); r < table.RowCount(); ++r) {
    std::string line;
    AppendLine(line, table, r);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool WriteDataFile(const std::filesystem::path& path, const TDataTable& table,
                   const std::function<bool(int)>& progress) {
  // Here progress is asked once, at 0, before anything is written.
  if (!EditsAreAscii(table)) {
    if (progress && !progress(0)) return false;
    WriteTextFile(path, DataFileLines(table));
    return true;
  }
  TAtomicFileWriter writer(path);
  std::string chunk;
  const size_t rows = table.RowCount();
  for (size_t r = table.HeaderRows(); r < rows; ++r) {
    AppendLine(chunk, table, r);
    chunk += "\r\n";
    // Progress is a percentage of all rows: with 1000 rows, a chunk ending at row 500 reports 50.
    // A false answer returns before Commit.
    if (chunk.size() >= (1 << 20)) {
      writer.Write(chunk);
      chunk.clear();
      if (progress && !progress(static_cast<int>(r * 100 / rows))) return false;
    }
  }
  writer.Write(chunk);
  writer.Commit();
  return true;
}

TDataTable DataTableFromDataFile(const TextLines& lines, char sep) {
  // Zero header rows: every line of the file is read as a row.
  return TDataTable::FromTexts(DataFileRows(lines), 0, sep);
}

}  // namespace telk
