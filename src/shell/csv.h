#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace telk {

// Appends a field of a CSV line (RFC 4180): quoted when it holds a comma, a quote or a line
// break, with inner quotes doubled.
void AppendCsvField(std::string& line, std::string_view field);

// The fields of one CSV line (RFC 4180): quoted fields lose their quotes, doubled quotes
// inside them become one. Some programs separate fields by ';' (with a decimal comma).
std::vector<std::string> SplitCsvLine(std::string_view line, char delimiter = ',');

// Appends the shortest text that reads back as exactly this single-precision value
// ("0.1", "1e+20", "nan", "inf"), with a point.
void AppendShortestReal32(std::string& line, float value);
// The same text written at `out`, which must have kShortestReal32Room bytes of room;
// returns its end.
inline constexpr size_t kShortestReal32Room = 24;
char* WriteShortestReal32(char* out, float value);

}  // namespace telk
