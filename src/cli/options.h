#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "shell/textfile.h"

namespace telk::cli {

// One option of a command: its names ("o,output": -o and --output), when it takes a value
// the value's name for messages and the help, and what it does for the help (lines after
// the first are indented with it).
struct TOption {
  const char* names;
  const char* value = nullptr;
  const char* description = "";
};

// Option lists one after another, as one command's table (a command's own options after the
// ones it shares with others).
template <size_t... N>
constexpr std::array<TOption, (N + ...)> JoinOptions(const TOption (&... lists)[N]) {
  std::array<TOption, (N + ...)> all{};
  size_t at = 0;
  ((std::copy(std::begin(lists), std::end(lists), all.begin() + static_cast<std::ptrdiff_t>(at)),
    at += N),
   ...);
  return all;
}

// A command line that cannot be run as given (exit 2): the message, and whether to point to
// the command's help after it.
class TUsageError : public std::runtime_error {
 public:
  explicit TUsageError(const std::string& message, bool seeHelp = false)
      : std::runtime_error(message), seeHelp_(seeHelp) {}
  bool SeeHelp() const { return seeHelp_; }

 private:
  bool seeHelp_;
};

// The options of one command: --name=value and --name value (the next argument, whatever
// it is), short ones -o VALUE or -oVALUE, several flags in one word, "--" ends the options,
// "-" alone is an argument; -h/--help and --version for every command.
class TOptions {
 public:
  // Parses the command's arguments. Returns the exit code when the command should stop
  // here: 0 after the help or the version (on `out`), 2 after an unknown option or a
  // missing value (one line on `err` that names it).
  std::optional<int> Parse(std::string_view command, const Arguments& args,
                           std::span<const TOption> options, std::string_view help,
                           std::ostream& out, std::ostream& err);
  std::optional<int> Parse(std::string_view command, const Arguments& args,
                           std::initializer_list<TOption> options, std::string_view help,
                           std::ostream& out, std::ostream& err) {
    return Parse(command, args, std::span<const TOption>(options.begin(), options.size()), help,
                 out, err);
  }

  // An option by its long name (the last of its names).
  bool Has(std::string_view name) const;
  // The last value given, or nothing.
  std::optional<std::string> Value(std::string_view name) const;
  // Every value given, in order.
  std::vector<std::string> Values(std::string_view name) const;
  // Every option given, by long name, with its value (empty for a flag), in the order of
  // the command line.
  struct Given {
    std::string name;
    std::string value;
  };
  const std::vector<Given>& InOrder() const { return given_; }
  const std::vector<std::string>& Positional() const { return positional_; }

 private:
  std::vector<Given> given_;
  std::vector<std::string> positional_;
};

// The version line of --version.
std::string VersionText();

// "-" as a file name means standard output.
inline bool IsStandardOutput(const std::optional<std::string>& path) {
  return !path || *path == "-";
}

// Appends one line of a table: the fields separated by tabs, or a CSV line (RFC 4180).
void AppendTableLine(std::string& text, const std::vector<std::string>& fields, bool csv);

// Writes text lines as the program writes its text files (through a temporary file, CR LF,
// the program's code page), or to `out` one line each for no file or "-".
void WriteLines(const TextLines& lines, const std::optional<std::string>& path, std::ostream& out);

}  // namespace telk::cli
