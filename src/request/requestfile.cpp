#include "request/requestfile.h"

#include <optional>

#include "shell/error.h"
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

// A real of a request file: written with the decimal point or comma of the locale it was
// saved in (a word never holds both a separator and a blank).
std::optional<float> FileReal(std::string_view word, char separator) {
  for (const char sep : {separator, '.', ','}) {
    if (auto value = ParseReal32(word, sep)) return value;
  }
  return std::nullopt;
}

// The real of a word that must be a number: the conversion error names the word otherwise.
float RequiredReal(std::string_view word, char separator) {
  if (const auto value = FileReal(word, separator)) return *value;
  throw Error(NotANumberMessage(word));
}

// A comment line whose first word is a number carries numbers: the time window or an
// item's coefficients. Any other comment is a plain one.
bool CarriesNumbers(std::string_view line, char separator) {
  if (line.empty() || line[0] != '*') return false;
  const std::vector<std::string_view> words = Words(line.substr(1));
  return !words.empty() && FileReal(words[0], separator);
}

// An item card: its first word is a whole number above 1000.
bool IsItemCard(std::string_view line) {
  const std::vector<std::string_view> words = Words(line);
  if (words.size() < 2) return false;  // a line without a blank has no first word
  const auto number = ParseInt(words[0]);
  return number && *number > 1000;
}

// The program's own time line: "*", then start, end, a third word and the shift, as written.
struct TimeLine {
  float start, end, shift;
};

TimeLine ReadTimeLine(std::string_view line, char separator) {
  const std::vector<std::string_view> words = Words(line.substr(1));
  auto word = [&](size_t k) { return k < words.size() ? words[k] : std::string_view(); };
  TimeLine window;
  window.start = RequiredReal(word(0), separator);
  window.end = RequiredReal(word(1), separator);
  window.shift = RequiredReal(word(3), separator);
  return window;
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

  // A deck of RELAP5's own (a strip deck) has no time line: the window stays as it is.
  if (i < lines.size() && CarriesNumbers(lines[i], sep)) {
    const TimeLine window = ReadTimeLine(lines[i], sep);
    request.StartTime = window.start;
    request.EndTime = window.end;
    request.ShiftTime = window.shift;
  }

  for (; i < lines.size(); ++i) {
    if (!IsItemCard(lines[i])) continue;
    const std::vector<std::string_view> words = Words(lines[i]);
    // A channel of one name (an XTV file's) has no code: its card goes on with the "*".
    const bool coded = words.size() > 2 && words[2] != "*";
    TQuerydata item = MakeQueryItem(std::string(words[1]),
                                    coded ? std::string(words[2]) : std::string(), 1.0f, 0.0f);
    // Its coefficient line: the first comment line after it, before the next item card.
    size_t j = i + 1;
    while (j < lines.size() && !IsItemCard(lines[j]) && (lines[j].empty() || lines[j][0] != '*')) {
      ++j;
    }
    if (j < lines.size() && !IsItemCard(lines[j])) {
      if (CarriesNumbers(lines[j], sep)) {
        // Both numbers must read; otherwise the reading ends here with the items before.
        const std::vector<std::string_view> numbers = Words(lines[j].substr(1));
        item.Multiplier = RequiredReal(numbers[0], sep);
        item.Addend = RequiredReal(numbers.size() > 1 ? numbers[1] : std::string_view(), sep);
      }
      i = j;
    }
    request.RequestItems.push_back(std::move(item));
  }
  return true;
}

}  // namespace telk
