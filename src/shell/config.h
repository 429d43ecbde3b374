#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace telk {

// The file the program keeps between runs, in its start-up folder.
inline constexpr const char* kConfigurationFileName = "vkt.cfg";

// The last file used of each kind, in the order of the configuration file's lines.
struct TRememberedFiles {
  std::string RequestFileName;
  std::string DeckFileName;
  std::string PlotFileName;
  std::string DataFileName;
  std::string ModelFileName;

  bool operator==(const TRememberedFiles&) const = default;
};

// Reads vkt.cfg from the folder; empty when there is no such file. The file's text as a
// whole is trimmed first, so blank lines at its start do not count; missing lines read
// as empty, further lines are ignored.
std::optional<TRememberedFiles> ReadConfiguration(const std::filesystem::path& folder);

// Writes the five lines of vkt.cfg into the folder, replacing an earlier file.
void WriteConfiguration(const std::filesystem::path& folder, const TRememberedFiles& files);

}  // namespace telk
