#include "results/resultfiles.h"

#include <array>
#include <fstream>

#include "melcor/ptffile.h"
#include "plotfile/plotresult.h"
#include "shell/error.h"
#include "shell/textfile.h"
#include "spectra/pltfile.h"
#include "stripfile/stripfile.h"
#include "textdata/tablefile.h"
#include "xtv/xtvfile.h"

namespace telk {
namespace {

// Enough of a file's head to tell its kind: a strip file's "plotinf" comes after two
// title lines; a text's first line.
constexpr size_t kHead = 4096;

bool XtvHead(std::string_view head) {
  return LooksLikeXtv({reinterpret_cast<const unsigned char*>(head.data()), head.size()});
}
bool CsvHead(std::string_view head) { return !LooksBinary(head) && HasTextLine(head); }
bool DataHead(std::string_view head) { return !LooksBinary(head) && LooksLikeDataFile(head); }

template <typename TFile>
std::unique_ptr<TResultFile> Open(const std::filesystem::path& path) {
  return std::make_unique<TFile>(path);
}
template <TResultKind kind>
std::unique_ptr<TResultFile> OpenTable(const std::filesystem::path& path) {
  return std::make_unique<TTableFile>(path, kind);
}

// A binary file that is no XTV file is taken for a restart-plot file: its reader says what
// is wrong with it. Text is a strip file by its labels, else a table.
constexpr std::array kFormats = {
    TResultFormat{TResultKind::XtvFile, "xtv", "файл XTV", XtvHead, Open<TXtvFile>},
    TResultFormat{TResultKind::MelcorFile, "melcor", "файл MELCOR", LooksLikePtf, Open<TPtfFile>},
    TResultFormat{TResultKind::PlotFile, "rstplt", "файл RSTPLT", LooksBinary,
                  Open<TPlotResultFile>},
    TResultFormat{TResultKind::SpectraFile, "spectra", "файл SPECTRA", LooksLikeSpectraFile,
                  Open<TSpectraFile>},
    TResultFormat{TResultKind::StripFile, "strip", "strip-файл", LooksLikeStripFile,
                  Open<TStripFile>},
    TResultFormat{TResultKind::DataFile, "data", "файл данных", DataHead,
                  OpenTable<TResultKind::DataFile>},
    TResultFormat{TResultKind::Csv, "csv", "CSV", CsvHead, OpenTable<TResultKind::Csv>},
};

}  // namespace

std::span<const TResultFormat> ResultFormats() { return kFormats; }

const TResultFormat& ResultFormatOf(TResultKind kind) {
  for (const TResultFormat& format : kFormats) {
    if (format.kind == kind) return format;
  }
  throw Error("Неизвестный вид файла результатов");
}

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
  for (const TResultFormat& format : kFormats) {
    if (!head.empty() && format.recognises(head)) return format.kind;
  }
  throw Error("Файл " + path.string() + " пуст.");
}

std::unique_ptr<TResultFile> OpenResultFile(const std::filesystem::path& path) {
  return ResultFormatOf(KindOfResultFile(path)).open(path);
}

std::string NoVariableListMessage(const TResultFile& file) {
  if (std::optional<std::string> cut = file.HeadProblem()) return std::move(*cut);
  if (file.Kind() == TResultKind::DataFile) {
    // A data file names no variable: the request it was written by did.
    return "В файле данных " + file.Path().string() +
           " нет имён переменных: их называют по порядку столбцов";
  }
  return "В файле " + file.Path().string() + " нет перечня переменных RELAP5 (это не файл RSTPLT?)";
}

}  // namespace telk
