#pragma once

#include <cstddef>
#include <string>

namespace telk {

// Appends the shortest text that reads back as exactly this single-precision value
// ("0.1", "1e+20", "nan", "inf"), with a point: std::to_chars's text, made sooner.
void AppendShortestReal32(std::string& line, float value);
// The same text written at `out`, which must have kShortestReal32Room bytes of room (bytes
// after the text may be overwritten); returns its end.
inline constexpr size_t kShortestReal32Room = 24;
char* WriteShortestReal32(char* out, float value);

// The shortest text of a double that reads back to it ("NAN", "INF" and "-INF" otherwise).
std::string ShortestDoubleText(double value);
// The shortest text of the value rounded to single precision, as the CSV of extract writes it.
std::string ShortestSingleText(double value);

}  // namespace telk
