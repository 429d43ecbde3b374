/*
 * Builds MELCOR plot files as one growing byte string. Every piece goes through Record, which puts
 * the body between two copies of its length word, written by Word in the builder's byte order.
 * Title, Keys, Text and Row each write a four-character mark record before their content.
 * TurnedPtf walks a little-endian file record by record, turning each length and number word and
 * leaving text records as they are.
 */
#include "ptffilebuilder.h"

#include <bit>
#include <stdexcept>
#include <utility>

namespace telk::test {
namespace {

std::string Padded(const std::string& text, size_t width) {
  std::string padded = text.substr(0, width);
  padded.resize(width, ' ');
  return padded;
}

uint32_t LittleWord(const std::string& bytes, size_t at) {
  uint32_t word = 0;
  // Byte at + 3 is the most significant, as a little-endian machine stores the word.
  for (int i = 3; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

}  // namespace

std::string TPtfFileBuilder::Word(uint32_t value) const {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) {
    // Big-endian puts the high byte first (shifts 24, 16, 8, 0); little-endian puts the low byte
    // first.
    const int shift = bigEndian_ ? 24 - 8 * i : 8 * i;
    bytes[static_cast<size_t>(i)] = static_cast<char>(value >> shift);
  }
  return bytes;
}

std::string TPtfFileBuilder::Real(float value) const {
  return Word(std::bit_cast<uint32_t>(value));
}

void TPtfFileBuilder::Record(const std::string& body) {
  const std::string length = Word(static_cast<uint32_t>(body.size()));
  bytes_ += length + body + length;
}

void TPtfFileBuilder::Title(const std::string& title) {
  Record("./*/");
  Record("TITL");
  Record(title);
}

void TPtfFileBuilder::Keys(const std::vector<Key>& keys) {
  std::string names, firsts, units, indices;
  uint32_t columns = 0;
  for (const Key& key : keys) {
    names += Padded(key.name, 24);
    // This is the 1-based first column of the key: keys of 1, 3 and 2 columns give 1, 2 and 5, and
    // 6 columns in all.
    firsts += Word(columns + 1);
    units += Padded(key.unit, 16);
    for (const int32_t index : key.indices) indices += Word(static_cast<uint32_t>(index));
    columns += static_cast<uint32_t>(key.indices.size());
  }
  Record("./*/");
  Record("KEY ");
  Record(Word(static_cast<uint32_t>(keys.size())) + Word(columns));
  Record(names);
  Record(firsts);
  Record(units);
  Record(indices);
}

void TPtfFileBuilder::Text(const std::string& text) {
  Record(".SP/");
  Record(Padded(text, 72));
}

void TPtfFileBuilder::Row(float time, float step, float cpu, int32_t cycle,
                          const std::vector<float>& values) {
  std::string body = Real(time) + Real(step) + Real(cpu) + Word(static_cast<uint32_t>(cycle));
  for (const float value : values) body += Real(value);
  Record(".TR/");
  Record(body);
}

std::string TurnedPtf(const std::string& bytes) {
  std::string turned = bytes;
  const auto turn = [&](size_t at) {
    std::swap(turned[at], turned[at + 3]);
    std::swap(turned[at + 1], turned[at + 2]);
  };
  // Records of text by what comes before them: the mark or block, and the KEY block's place.
  std::string before, block;
  // While a record is read, this is 1 for the counts after a KEY mark, then 2 for names, 3 for
  // firsts, 4 for units and 5 for indices; only 2 and 4 are text.
  int keyRecord = 0;
  // Fewer than 8 bytes left at the end are kept as they are.
  for (size_t at = 0; at + 8 <= bytes.size();) {
    const uint32_t length = LittleWord(bytes, at);
    // Lengths are read little-endian, so the input must be in that order; a record running past
    // the end throws.
    if (at + 8 + length > bytes.size()) throw std::runtime_error("a cut record");
    const std::string body = bytes.substr(at + 4, length);
    bool text = length == 4 && (body == "./*/" || body == ".SP/" || body == ".TR/" ||
                                body == "TITL" || body == "KEY ");
    if (before == "TITL" || before == ".SP/") text = true;
    if (keyRecord == 2 || keyRecord == 4) text = true;
    if (!text) {
      // Only whole 4-byte words are turned; bytes past the last whole word stay as they are.
      for (size_t w = 0; w + 4 <= length; w += 4) turn(at + 4 + w);
    }
    turn(at);
    turn(at + 4 + length);
    keyRecord = body == "KEY " && before == "./*/" ? 1
                : keyRecord > 0 && keyRecord < 5   ? keyRecord + 1
                                                   : 0;
    // Only a 4-byte body can be a mark, so a longer one leaves nothing for the next record to be
    // judged by.
    before = length == 4 ? body : "";
    at += 8 + length;
  }
  return turned;
}

}  // namespace telk::test
