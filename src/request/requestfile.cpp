#include "request/requestfile.h"

#include <optional>

#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {
namespace {

// Words of a request file line: separated by blanks, each trimmed.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  line = Trim(line);
  while (!line.empty()) {
    const size_t blank = line.find(' ');
    words.push_back(Trim(line.substr(0, blank)));
    if (blank == line.npos) break;
    line = Trim(line.substr(blank));
  }
  return words;
}

// A real of the program's files: written with the locale's separator, or with a point.
std::optional<float> FileReal(std::string_view word, char separator) {
  auto value = ParseReal(word, separator);
  if (!value && separator != '.') value = ParseReal(word, '.');
  if (!value) return std::nullopt;
  return static_cast<float>(*value);
}

// An item card: its first word is a whole number above 1000.
bool IsItemCard(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return false;  // a line without a blank has no first word
  const auto number = ParseInt(words[0]);
  return number && *number > 1000;
}

struct TimeLine {
  float start, end, shift;
};

// The program's own time line: "*", then start, end, a third word and the shift.
std::optional<TimeLine> ReadTimeLine(std::string_view line, char separator) {
  if (line.empty() || line[0] != '*') return std::nullopt;
  const std::vector<std::string_view> words = Words(line.substr(1));
  if (words.size() < 4) return std::nullopt;
  const auto start = FileReal(words[0], separator);
  const auto end = FileReal(words[1], separator);
  const auto shift = FileReal(words[3], separator);
  if (!start || !end || !shift) return std::nullopt;
  return TimeLine{*start, *end, -*shift};
}

}  // namespace

TextLines RequestFileLines(const TRequest& request, char sep) {
  TextLines lines = {
      "= strip problem",
      "*  " + FormatReal(request.StartTime, sep) + "   " + FormatReal(request.EndTime, sep) +
          "   1.0 " + FormatReal(request.ShiftTime, sep),
      "100 strip fmtout",
      "103 0",
  };
  for (size_t k = 0; k < request.RequestItems.size(); ++k) {
    const TQuerydata& item = request.RequestItems[k];
    lines.push_back(std::to_string(1001 + k) + "  " + item.DisplayText + " * ");
    lines.push_back("* " + FormatReal(item.Multiplier, sep) + "   " + FormatReal(item.Addend, sep));
  }
  lines.push_back(".");
  return lines;
}

bool ReadRequestFile(const TextLines& raw, char sep, TRequest& request) {
  std::vector<std::string_view> lines;
  lines.reserve(raw.size());
  for (const std::string& line : raw) lines.push_back(Trim(line));

  size_t i = 0;
  while (i < lines.size() && (lines[i].empty() || lines[i][0] != '=')) ++i;
  if (i == lines.size()) return false;
  ++i;
  while (i < lines.size() && lines[i].empty()) ++i;

  if (i < lines.size()) {
    if (const auto time = ReadTimeLine(lines[i], sep)) {
      request.StartTime = time->start;
      request.EndTime = time->end;
      request.ShiftTime = time->shift;
    }
  }

  for (; i < lines.size(); ++i) {
    if (!IsItemCard(lines[i])) continue;
    const std::vector<std::string_view> words = Words(lines[i]);
    TQuerydata item =
        MakeQueryItem(std::string(words[1]),
                      words.size() > 2 ? std::string(words[2]) : std::string(), 1.0f, 0.0f);
    // Its coefficient line: the first comment line after it, before the next item card.
    size_t j = i + 1;
    while (j < lines.size() && !IsItemCard(lines[j]) && (lines[j].empty() || lines[j][0] != '*')) {
      ++j;
    }
    if (j < lines.size() && !IsItemCard(lines[j])) {
      // A comment that does not begin with two numbers is a plain comment.
      const std::vector<std::string_view> words = Words(lines[j].substr(1));
      const auto multiplier = words.size() >= 2 ? FileReal(words[0], sep) : std::nullopt;
      const auto addend = words.size() >= 2 ? FileReal(words[1], sep) : std::nullopt;
      if (multiplier && addend) {
        item.Multiplier = *multiplier;
        item.Addend = *addend;
      }
      i = j;
    }
    request.RequestItems.push_back(std::move(item));
  }
  return true;
}

}  // namespace telk
