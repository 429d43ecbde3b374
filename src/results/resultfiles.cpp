#include "results/resultfiles.h"

#include <fstream>

#include "plotfile/plotresult.h"
#include "reading/datafile.h"
#include "shell/error.h"
#include "shell/lettercase.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "stripfile/stripfile.h"
#include "textdata/tablefile.h"
#include "xtv/xtvfile.h"

namespace telk {
namespace {

// Enough of a file's head to tell its kind: a strip file's "plotinf" comes after two
// title lines; a text's first line.
constexpr size_t kHead = 4096;

}  // namespace

TResultKind KindOfResultFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) throw Error("Файл " + path.string() + " не найден.");
  std::ifstream in(path, std::ios::binary);
  if (!in || std::filesystem::is_directory(path, error)) {
    throw Error("Файл " + path.string() + " не открывается!");
  }
  std::string head(kHead, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  if (head.empty()) throw Error("Файл " + path.string() + " пуст.");
  if (LooksLikeXtv({reinterpret_cast<const unsigned char*>(head.data()), head.size()})) {
    return TResultKind::XtvFile;
  }
  if (LooksBinary(head)) return TResultKind::PlotFile;
  std::string firstLine;
  size_t at = 0;
  while (at < head.size()) {
    const size_t end = std::min(head.find('\n', at), head.size());
    const std::string_view line(head.data() + at, end - at);
    // A label in columns 3-9 after two blanks, as RELAP5 writes its blocks.
    if (line.size() >= 9 && line.substr(0, 2) == "  " &&
        (AsciiLower(std::string(line.substr(2, 7))) == "plotinf" ||
         AsciiLower(std::string(line.substr(2, 7))) == "plotalf")) {
      return TResultKind::StripFile;
    }
    if (firstLine.empty() && line.find_first_not_of(" \t\r") != line.npos) firstLine = line;
    at = end + 1;
  }
  if (firstLine.empty()) throw Error("Файл " + path.string() + " пуст.");
  // A data file starts with a number; a CSV with the names of its columns.
  const std::vector<std::string> cells = DataFileCells(firstLine);
  return !cells.empty() && ParseRealAnySeparator(cells.front()) ? TResultKind::DataFile
                                                                : TResultKind::Csv;
}

std::unique_ptr<TResultFile> OpenResultFile(const std::filesystem::path& path) {
  switch (KindOfResultFile(path)) {
    case TResultKind::PlotFile:
      return std::make_unique<TPlotResultFile>(path);
    case TResultKind::StripFile:
      return std::make_unique<TStripFile>(path);
    case TResultKind::DataFile:
      return std::make_unique<TTableFile>(path, TResultKind::DataFile);
    case TResultKind::Csv:
      return std::make_unique<TTableFile>(path, TResultKind::Csv);
    case TResultKind::XtvFile:
      return std::make_unique<TXtvFile>(path);
  }
  throw Error("Файл " + path.string() + " не читается.");
}

std::string NoVariableListMessage(const TResultFile& file) {
  if (std::optional<std::string> cut = file.HeadProblem()) return std::move(*cut);
  return "В файле " + file.Path().string() + " нет перечня переменных RELAP5 (это не файл RSTPLT?)";
}

}  // namespace telk
