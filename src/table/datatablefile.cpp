#include "table/datatablefile.h"

#include <algorithm>
#include <cstring>
#include <future>

#include "reading/datafile.h"
#include "shell/numbertext.h"
#include "shell/textbuffer.h"

namespace telk {
namespace {

void AppendLine(std::string& out, const TDataTable& table, size_t row) {
  for (size_t c = 0; c < table.ColumnCount(); ++c) {
    out += kDataFileCellLead;
    table.AppendCell(out, c, row);
  }
}

// Whether every column holds a value for every data row (the animation table's one empty
// row does not).
bool HasAllValues(const TDataTable& table) {
  for (size_t c = 0; c < table.ColumnCount(); ++c) {
    if (table.Values(c).size() < table.DataRows()) return false;
  }
  return true;
}

// Appends the lines of rows [from, to), each ended by CR LF.
void AppendLines(TTextBuffer& text, const TDataTable& table, size_t from, size_t to) {
  const bool allValues = HasAllValues(table);
  // The columns lie far apart: a few rows at a time are gathered into a small block first,
  // so that each row's values are read from one place. Blocks with an edited cell go cell by
  // cell.
  const size_t columns = table.ColumnCount();
  const size_t blockRows = std::max<size_t>(1, (size_t(1) << 14) / std::max<size_t>(1, columns));
  std::vector<float> block(blockRows * columns);
  const char sep = table.DecimalSeparator();
  const size_t lineRoom = columns * (kDataFileCellLead.size() + kRealRoom) + 2;
  std::string line;
  for (size_t r = from; r < to; r += blockRows) {
    const size_t n = std::min(blockRows, to - r);
    const size_t first = r - table.HeaderRows();
    if (!allValues || table.HasEditsInRows(first, first + n)) {
      for (size_t i = 0; i < n; ++i) {
        line.clear();
        AppendLine(line, table, r + i);
        line += "\r\n";
        text.Append(line);
      }
      continue;
    }
    for (size_t c = 0; c < columns; ++c) {
      const float* values = table.Values(c).data() + first;
      for (size_t i = 0; i < n; ++i) block[i * columns + c] = values[i];
    }
    for (size_t i = 0; i < n; ++i) {
      char* out = text.Room(lineRoom);
      for (size_t c = 0; c < columns; ++c) {
        std::memcpy(out, kDataFileCellLead.data(), kDataFileCellLead.size());
        out = WriteReal(out + kDataFileCellLead.size(), block[i * columns + c], sep);
      }
      std::memcpy(out, "\r\n", 2);
      text.SetEnd(out + 2);
    }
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
                   const TProgress& progress) {
  if (!EditsAreAscii(table)) {
    if (!GoOn(progress, 0, static_cast<int64_t>(table.RowCount()))) return false;
    WriteTextFile(path, DataFileLines(table));
    return true;
  }
  TAtomicFileWriter writer(path);
  // Two pieces of about 2 MB of text at a time, made on two threads (the numbers' texts are
  // most of the work), then written in order. The two texts keep their memory from piece to
  // piece: fresh memory costs a page fault per 4 KB.
  const size_t rows = table.RowCount();
  TTextBuffer firstText, secondText;
  const size_t rowsPerPiece =
      std::max<size_t>(1, (size_t(1) << 17) / std::max<size_t>(1, table.ColumnCount()));
  for (size_t r = table.HeaderRows(); r < rows;) {
    const size_t middle = std::min(rows, r + rowsPerPiece);
    const size_t end = std::min(rows, middle + rowsPerPiece);
    firstText.Clear();
    secondText.Clear();
    std::future<void> second;
    if (middle < end) {
      second = std::async(std::launch::async, [&] { AppendLines(secondText, table, middle, end); });
    }
    AppendLines(firstText, table, r, middle);
    writer.Write(firstText.View());
    if (second.valid()) {
      second.get();
      writer.Write(secondText.View());
    }
    r = end;
    if (r < rows && !GoOn(progress, static_cast<int64_t>(r), static_cast<int64_t>(rows))) {
      return false;
    }
  }
  writer.Commit();
  return true;
}

}  // namespace telk
