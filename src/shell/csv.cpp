/*
 * Writes and splits CSV fields with RFC 4180 quoting, tells a semicolon file from a comma file by
 * its first line, reads a field's number by that dialect, and splits a column title into name and
 * bracketed unit.
 */
#include "shell/csv.h"

#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {

void AppendCsvField(std::string& line, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    line += field;
    return;
  }
  line += '"';
  for (const char c : field) {
    // A quote is doubled: a"b becomes "a""b".
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

void SplitCsvLine(std::string_view line, char delimiter, std::vector<std::string>& fields) {
  size_t count = 0;
  // Hands out the next field, reusing a string left from an earlier line when there is one.
  const auto next = [&]() -> std::string& {
    if (count == fields.size()) fields.emplace_back();
    std::string& field = fields[count++];
    field.clear();
    return field;
  };
  std::string* field = &next();
  bool quoted = false;
  size_t i = 0;
  while (i < line.size()) {
    if (quoted) {
      const char c = line[i];
      if (c != '"') {
        field->push_back(c);
        ++i;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field->push_back('"');
        i += 2;
      } else {
        // A quote not followed by another ends the quoted part; text after it up to the delimiter
        // joins the same field, so "ab"c reads as abc.
        quoted = false;
        ++i;
      }
      continue;
    }
    // Outside quotes a field's characters go in at once, up to the next one that means more.
    size_t end = i;
    while (end < line.size() && line[end] != delimiter && line[end] != '"' && line[end] != '\r' &&
           line[end] != '\n') {
      ++end;
    }
    field->append(line.data() + i, end - i);
    if (end == line.size()) break;
    const char c = line[end];
    i = end + 1;
    if (c == delimiter) {
      field = &next();
    } else if (c == '"') {
      quoted = true;
    }  // a line end is left out
  }
  // Drops strings left from a longer earlier line; an empty line gives one empty field, and a
  // trailing delimiter a last empty field.
  fields.resize(count);
}

std::vector<std::string> SplitCsvLine(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  SplitCsvLine(line, delimiter, fields);
  return fields;
}

TCsvDialect TCsvDialect::OfFirstLine(std::string_view line) {
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    // A semicolon inside quotes does not decide the dialect.
    if (!quoted && c == ';') return {';'};
  }
  return {','};
}

std::optional<double> TCsvDialect::Number(std::string_view field) const {
  field = Trim(field);
  if (field.empty()) return std::nullopt;
  return separator == ';' ? ParseRealAnySeparator(field) : ParseReal(field, '.');
}

std::string_view TitleWithoutUnit(std::string_view title) {
  title = Trim(title);
  if (!title.empty() && title.back() == ']') {
    const size_t open = title.rfind('[');
    // open > 0 keeps a title that is only a bracketed text, such as "[bar]", whole.
    if (open != title.npos && open > 0) return Trim(title.substr(0, open));
  }
  return title;
}

std::string_view UnitOfTitle(std::string_view title) {
  title = Trim(title);
  if (title.empty() || title.back() != ']') return {};
  const size_t open = title.rfind('[');
  if (open == title.npos || open == 0) return {};
  // For "p [bar]" the bracket is at 2, and the unit is the 3 characters after it.
  return Trim(title.substr(open + 1, title.size() - open - 2));
}

}  // namespace telk
