/*
 * Parses one command's arguments against its option table and keeps the result. Parse first maps
 * each name of each option, plus -h/--help and --version, to its long name. It then walks the
 * arguments once, sending options to given_ in order and the rest to positional_. Errors are only
 * remembered during the walk and reported after it: an unknown option before a value error, and
 * both before help and version. Has, Value and Values look options up by long name. The file also
 * writes line lists to a file or standard output and builds tab or CSV table lines.
 */
#include "cli/options.h"

#include <map>

#include "shell/csv.h"
#include "shell/error.h"

namespace telk::cli {
namespace {

// An option's names, "o,output" → {"o", "output"}.
std::vector<std::string> Names(const char* names) {
  // "o,output" gives "o" then "output"; a comma at the start of the rest is skipped, so empty
  // pieces such as in "a,,b" are dropped.
  std::vector<std::string> split;
  std::string_view rest = names;
  while (!rest.empty()) {
    const size_t comma = rest.find(',');
    if (comma != 0) split.emplace_back(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return split;
}

}  // namespace

std::optional<int> TOptions::Parse(std::string_view command, const Arguments& args,
                                   std::span<const TOption> options, std::string_view help,
                                   std::ostream& out, std::ostream& err) {
  // Every name of every option → its long name (the last of its names), and whether it takes
  // a value.
  struct TKnown {
    std::string name;
    bool value = false;
  };
  // The transparent comparator lets find take any string. A table option that reuses "h" or "help"
  // overwrites these entries, because assignment below replaces them.
  std::map<std::string, TKnown, std::less<>> known = {
      {"h", {"help"}}, {"help", {"help"}}, {"version", {"version"}}};
  for (const TOption& option : options) {
    const std::vector<std::string> names = Names(option.names);
    // A name shared by two options ends up meaning the later option.
    for (const std::string& name : names) known[name] = {names.back(), option.value != nullptr};
  }
  // The first unknown option and the first value that is missing or not wanted; an unknown
  // option is told first.
  std::string unknown, valueError;
  bool helpAsked = false, versionAsked = false;
  const auto take = [&](const TKnown& option, std::string value) {
    if (option.name == "help") {
      helpAsked = true;
    } else if (option.name == "version") {
      versionAsked = true;
    } else {
      // Help and version are only flagged, never stored, so Has("help") is always false.
      given_.push_back({option.name, std::move(value)});
    }
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument counts as positional, as does everything after "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {  // "-" alone is standard output
      positional_.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg[1] == '-') {  // --name, --name=value, --name value
      const size_t equals = arg.find('=');
      // For "--out=x" the '=' is at 5, so the name is the 3 characters from index 2, "out";
      // without '=', npos takes the rest.
      const std::string name = arg.substr(2, equals == std::string::npos ? equals : equals - 2);
      const auto found = known.find(name);
      if (found == known.end()) {
        if (unknown.empty()) unknown = "--" + name;
      } else if (!found->second.value) {
        if (equals == std::string::npos) {
          take(found->second, {});
        } else if (valueError.empty()) {
          // A flag given as --flag=value is refused rather than taken without its value.
          valueError = "параметр --" + name + " не принимает значения";
        }
      } else if (equals != std::string::npos) {
        take(found->second, arg.substr(equals + 1));
      } else if (i + 1 < args.size()) {
        take(found->second, args[++i]);  // whatever it is: "--start -1" has a value
      } else if (valueError.empty()) {
        valueError = "у параметра --" + name + " нет значения";
      }
      continue;
    }
    // Short options, several in one word; one that takes a value takes the rest of the word
    // or the next argument.
    for (size_t j = 1; j < arg.size(); ++j) {
      const std::string name(1, arg[j]);
      const auto found = known.find(name);
      if (found == known.end()) {
        if (unknown.empty()) unknown = "-" + name;
        // An unknown letter does not end the word; the letters after it are still read, so "-xv"
        // still takes -v.
        continue;
      }
      if (!found->second.value) {
        take(found->second, {});
        continue;
      }
      if (j + 1 < arg.size()) {
        // "-ofile" takes "file" as the value of -o.
        take(found->second, arg.substr(j + 1));
      } else if (i + 1 < args.size()) {
        take(found->second, args[++i]);
      } else if (valueError.empty()) {
        valueError = "у параметра -" + name + " нет значения";
      }
      // A letter that takes a value ends the word, whether or not a value was found.
      break;
    }
  }
  const std::string prefix = "telk-cli " + std::string(command) + ": ";
  if (!unknown.empty()) {
    err << prefix << "неизвестный параметр " << unknown << " (см. telk-cli " << command
        << " --help)\n";
    return 2;
  }
  if (!valueError.empty()) {
    err << prefix << valueError << '\n';
    return 2;
  }
  if (helpAsked) {
    out << help;
    return 0;
  }
  if (versionAsked) {
    out << VersionText() << '\n';
    return 0;
  }
  // Nothing returned means the command should go on with what was parsed.
  return std::nullopt;
}

// Matches long names only: a search for "o" never succeeds for "o,output", since given_ stores
// "output".
bool TOptions::Has(std::string_view name) const {
  for (const Given& given : given_) {
    if (given.name == name) return true;
  }
  return false;
}

std::optional<std::string> TOptions::Value(std::string_view name) const {
  std::optional<std::string> last;
  for (const Given& given : given_) {
    // Later values win, so "-o a -o b" gives "b".
    if (given.name == name) last = given.value;
  }
  return last;
}

std::vector<std::string> TOptions::Values(std::string_view name) const {
  std::vector<std::string> values;
  for (const Given& given : given_) {
    if (given.name == name) values.push_back(given.value);
  }
  return values;
}

void WriteLines(const TextLines& lines, const std::optional<std::string>& path, std::ostream& out) {
  // A path that is absent or "-" goes to out, and a failure to write out is detected only after
  // the flush.
  if (!IsStandardOutput(path)) {
    WriteTextFile(*path, lines);
    return;
  }
  for (const std::string& line : lines) out << line << '\n';
  out.flush();
  if (!out) throw Error("Не удалось записать стандартный вывод");
}

// TELK_VERSION must be a string literal, since it is joined to the text at compile time.
std::string VersionText() { return "telk-cli " TELK_VERSION; }

void AppendTableLine(std::string& text, const std::vector<std::string>& fields, bool csv) {
  for (size_t k = 0; k < fields.size(); ++k) {
    // The separator goes before every field but the first, so an empty field list still gives a
    // bare line end.
    if (k > 0) text += csv ? ',' : '\t';
    if (csv) {
      AppendCsvField(text, fields[k]);
    } else {
      // Tab-separated fields are written as they are, tabs inside them included; only CSV fields
      // are quoted as needed.
      text += fields[k];
    }
  }
  text += '\n';
}

}  // namespace telk::cli
