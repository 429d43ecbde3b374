/*
 * Reads and writes the five remembered file names of vkt.cfg, one per line, in the same order both
 * ways.
 */
#include "shell/config.h"

#include "shell/textfile.h"
#include "shell/trim.h"

namespace telk {

std::optional<TRememberedFiles> ReadConfiguration(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kConfigurationFileName;
  std::error_code ignored;
  // An error while checking counts as no file.
  if (!std::filesystem::exists(path, ignored)) return std::nullopt;

  std::string text;
  // The lines are joined again so that the text can be trimmed as a whole before it is split.
  for (const std::string& line : ReadTextFile(path)) {
    text += line;
    text += '\n';
  }
  const TextLines lines = SplitLines(Trim(text));
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  return TRememberedFiles{line(0), line(1), line(2), line(3), line(4)};
}

void WriteConfiguration(const std::filesystem::path& folder, const TRememberedFiles& files) {
  WriteTextFile(folder / kConfigurationFileName,
                {files.RequestFileName, files.DeckFileName, files.PlotFileName, files.DataFileName,
                 files.ModelFileName});
}

}  // namespace telk
