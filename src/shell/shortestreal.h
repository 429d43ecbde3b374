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

}  // namespace telk
