/*
 * Converts between Windows-1251 bytes and UTF-8. Bytes below 0x80 stay as they are, 0xC0..0xFF map
 * by offset and 0x80..0xBF by table. The decoder keeps text that is already valid UTF-8. The
 * encoder inverts the byte mapping and falls back to UTF-8 whenever the code-page bytes would
 * themselves read as UTF-8.
 */
#include "shell/codepage.h"

#include <array>
#include <cstdint>

namespace telk {
namespace {

// Code points of bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F. Byte 0x98 has no
// character in the code page and maps to U+0098 so that every byte reads back.
constexpr std::array<char16_t, 64> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

char32_t Windows1251ToCodePoint(unsigned char byte) {
  if (byte < 0x80) return byte;
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHighHalf[byte - 0x80];
}

// Three bytes at most: callers here pass code points from a char16_t table or below U+0450, all
// under U+10000.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the well-formed UTF-8 sequence at bytes[i] and its code point; 0 when ill-formed.
size_t Utf8Sequence(std::string_view bytes, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = b(i);
  size_t length = 0;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is ill-formed.
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Indexed by length, the minimum rejects overlong forms: E0 80 80 builds 0 with length 3, below
  // 0x800, and gives 0; surrogates and code points past U+10FFFF are rejected too.
  const char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

bool HasNonAscii(std::string_view bytes) {
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  char32_t cp = 0;
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = Utf8Sequence(bytes, i, cp);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string DecodeFileText(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  if (IsValidUtf8(bytes)) return bytes;  // plain ASCII too
  std::string text;
  // Most high bytes become two UTF-8 bytes and some become three, so twice the size is a reserve,
  // not a bound.
  text.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUtf8(text, Windows1251ToCodePoint(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> EncodeWindows1251(std::string_view utf8) {
  // Built once by running the decoder over every high byte, so each of them maps back to its own
  // byte; a zero entry, or a code point past the table, means no byte.
  static const std::array<unsigned char, 0x2200> kToByte = [] {
    std::array<unsigned char, 0x2200> table{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      table[Windows1251ToCodePoint(static_cast<unsigned char>(byte))] =
          static_cast<unsigned char>(byte);
    }
    return table;
  }();
  std::string bytes;
  bytes.reserve(utf8.size());
  char32_t cp = 0;
  for (size_t i = 0; i < utf8.size();) {
    const size_t length = Utf8Sequence(utf8, i, cp);
    // Ill-formed UTF-8 input also gives no encoding.
    if (length == 0) return std::nullopt;
    i += length;
    if (cp < 0x80) {
      bytes.push_back(static_cast<char>(cp));
    } else if (cp < kToByte.size() && kToByte[cp] != 0) {
      bytes.push_back(static_cast<char>(kToByte[cp]));
    } else {
      return std::nullopt;
    }
  }
  return bytes;
}

std::string EncodeFileText(std::string_view utf8) {
  if (!HasNonAscii(utf8)) return std::string(utf8);
  // Code-page bytes that happen to form valid UTF-8, such as D0 90, would be decoded as UTF-8, so
  // the text is written as UTF-8 then, as it is when a character has no byte.
  if (auto bytes = EncodeWindows1251(utf8); bytes && !IsValidUtf8(*bytes)) return *bytes;
  return std::string(utf8);
}

}  // namespace telk
