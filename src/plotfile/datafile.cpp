#include "plotfile/datafile.h"

#include <algorithm>

#include "shell/numbertext.h"

namespace telk {
namespace {

// Every cell of a data file line, the first included, follows two blanks.
constexpr std::string_view kCellLead = "  ";

}  // namespace

void AppendDataFileLine(std::string& out, const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) {
    out += kCellLead;
    out += cell;
  }
}

void AppendDataFileLine(std::string& out, float time, std::span<const float> values, char sep) {
  out += kCellLead;
  AppendReal(out, time, sep);
  for (float v : values) {
    out += kCellLead;
    AppendReal(out, v, sep);
  }
}

TextLines DataFileLines(const TTableRows& table) {
  TextLines lines;
  for (size_t r = 2; r < table.size(); ++r) {
    std::string line;
    AppendDataFileLine(line, table[r]);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool WriteDataFile(const std::filesystem::path& path, const TTableRows& table,
                   const std::function<bool(int)>& progress) {
  const bool ascii = std::all_of(table.begin(), table.end(), [](const auto& row) {
    return std::all_of(row.begin(), row.end(), [](const std::string& cell) {
      return std::all_of(cell.begin(), cell.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    });
  });
  if (!ascii) {
    if (progress && !progress(0)) return false;
    WriteTextFile(path, DataFileLines(table));
    return true;
  }
  TAtomicFileWriter writer(path);
  std::string chunk;
  const size_t rows = table.size();
  for (size_t r = 2; r < rows; ++r) {
    AppendDataFileLine(chunk, table[r]);
    chunk += "\r\n";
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

}  // namespace telk
