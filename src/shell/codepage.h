#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace telk {

// Text files of the program are written in the Cyrillic single-byte code page
// (Windows-1251), as files of Cyrillic Windows systems are. Inside the program all
// text is UTF-8.

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// The text of a file's bytes: UTF-8 when they are valid UTF-8 and hold non-ASCII bytes,
// otherwise Windows-1251. A leading UTF-8 byte-order mark is dropped.
std::string DecodeFileText(std::string bytes);

// Windows-1251 bytes of a UTF-8 text; empty when a character has no place in the code page.
std::optional<std::string> EncodeWindows1251(std::string_view utf8);

// The bytes to write for a UTF-8 text: Windows-1251 when that reads back as the same
// text, otherwise UTF-8 (a character outside the code page, or bytes that would be
// taken for UTF-8). DecodeFileText of the result always gives the text back.
std::string EncodeFileText(std::string_view utf8);

}  // namespace telk
