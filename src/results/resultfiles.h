#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "reading/resultfile.h"

namespace telk {

// What kind of result file this is, by its content, not its name: an XTV file (binary,
// starting "XTV"), a restart-plot file (binary), a strip file (text with a "plotinf" block),
// the program's data file (text that starts with a number) or a CSV (text whose first line
// names its columns). Throws Error for a file that is missing or empty.
TResultKind KindOfResultFile(const std::filesystem::path& path);

// Opens a result file of any kind for reading (see TResultFile). Throws Error, in the
// program's words, for a file that is missing, empty or does not open.
std::unique_ptr<TResultFile> OpenResultFile(const std::filesystem::path& path);

// The one message for a file that gives no variable list: where its head is cut when its
// kind can tell, else that it is no result file of a calculation. No final stop: a caller
// may go on.
std::string NoVariableListMessage(const TResultFile& file);

}  // namespace telk
