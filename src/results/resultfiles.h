#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "reading/resultfile.h"

namespace telk {

// One kind of result file as the door knows it: what it is called (the key Python's `kind`
// reports, the words messages use), how it is told from the first bytes of a file, and how
// it is opened. Each kind's own folder says how it recognises its files.
struct TResultFormat {
  TResultKind kind;
  std::string_view key;   // "rstplt", "strip", "xtv", "melcor", "spectra", "data", "csv"
  std::string_view name;  // "файл RSTPLT", in the program's words
  bool (*recognises)(std::string_view head);
  std::unique_ptr<TResultFile> (*open)(const std::filesystem::path& path);
};

// Every kind the door reads, in the order a file's head is tried against them.
std::span<const TResultFormat> ResultFormats();
// The entry of a kind.
const TResultFormat& ResultFormatOf(TResultKind kind);

// What kind of result file this is, by its content, not its name: the first kind of
// ResultFormats that recognises its head. Throws Error for a file that is missing or empty.
TResultKind KindOfResultFile(const std::filesystem::path& path);

// Opens a result file of any kind for reading (see TResultFile). Throws Error, in the
// program's words, for a file that is missing, empty or does not open.
std::unique_ptr<TResultFile> OpenResultFile(const std::filesystem::path& path);

// The one message for a file that gives no variable list: where its head is cut when its
// kind can tell, else that it is no result file of a calculation. No final stop: a caller
// may go on.
std::string NoVariableListMessage(const TResultFile& file);

}  // namespace telk
