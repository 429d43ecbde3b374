#include "shell/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace telk {
namespace {

std::string IconvWindows1251(unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* inp = in;
  char* outp = out;
  size_t inLeft = 1, outLeft = sizeof out;
  const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
  iconv_close(cd);
  return r == static_cast<size_t>(-1) ? std::string() : std::string(out, outp);
}

TEST(Codepage, Windows1251AgreesWithTheSystemConverter) {
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    if (byte == 0x98) continue;  // no character in the code page
    const std::string one(1, static_cast<char>(byte));
    // A single high byte is never valid UTF-8, so it decodes as Windows-1251.
    EXPECT_EQ(DecodeFileText(one), IconvWindows1251(static_cast<unsigned char>(byte)))
        << "byte " << byte;
    EXPECT_EQ(EncodeWindows1251(DecodeFileText(one)), one) << "byte " << byte;
  }
}

TEST(Codepage, DecodesUtf8OnlyWhenTheBytesAreUtf8) {
  EXPECT_EQ(DecodeFileText("plain ascii"), "plain ascii");
  EXPECT_EQ(DecodeFileText("Общее"), "Общее");                 // UTF-8 as it stands
  EXPECT_EQ(DecodeFileText("\xCE\xE1\xF9\xE5\xE5"), "Общее");  // Windows-1251
  EXPECT_EQ(DecodeFileText("\xEF\xBB\xBFtext"), "text");       // byte-order mark dropped
  EXPECT_EQ(DecodeFileText(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Codepage, WrittenTextAlwaysReadsBack) {
  const char* texts[] = {
      "/home/user/indta",
      "/home/пользователь/расчёт №1/rstplt",  // Windows-1251 on disk
      "/data/日本/indta",                     // outside the code page: UTF-8
      "Рџ",  // in Windows-1251 these bytes would read as UTF-8 "П"
  };
  for (const char* text : texts) EXPECT_EQ(DecodeFileText(EncodeFileText(text)), text) << text;
  EXPECT_EQ(EncodeFileText("Общее"), "\xCE\xE1\xF9\xE5\xE5");
}

}  // namespace
}  // namespace telk
