/*
 * Builds the bytes of a binary restart-plot file in memory: 16 filler bytes, then records framed
 * by their length in 4 bytes before and after. Every record after the first is preceded by a small
 * record giving its word count and word size 4. A variable list is three records, plotinf, plotalf
 * and plotnum; values and codes are stored in the host's byte order.
 */
#include "plotfilebuilder.h"

#include <cstring>

namespace telk::test {

std::string Int32Bytes(int32_t value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

std::string Real32Bytes(float value) {
  std::string bytes(4, '\0');
  std::memcpy(bytes.data(), &value, 4);
  return bytes;
}

std::string NameEntry(const std::string& name) {
  std::string entry = name.substr(0, 8);
  entry.resize(8, ' ');
  return entry;
}

TPlotFileBuilder::TPlotFileBuilder() {
  // Record tells the first record apart by the buffer still being exactly these 16 bytes, so only
  // that record goes without an announcement.
  bytes_ = std::string(16, '\x11');
  Record(std::string("RELAP5 h", 8));  // the first record, never examined
}

void TPlotFileBuilder::Record(const std::string& body) {
  const auto length = static_cast<int32_t>(body.size());
  if (bytes_.size() > 16) {
    // The small record that announces the next one: [8][word count][word size][8].
    bytes_ += Int32Bytes(8) + Int32Bytes(length / 4) + Int32Bytes(4) + Int32Bytes(8);
  }
  bytes_ += Int32Bytes(length);
  bytes_ += body;
  bytes_ += Int32Bytes(length);
}

void TPlotFileBuilder::VariableList(const Variables& variables) {
  const auto count = static_cast<int32_t>(variables.size());
  Record("plotinf " + Int32Bytes(0) + Int32Bytes(count));
  std::string names = "plotalf ";
  std::string codes = "plotnum ";
  for (const auto& [name, code] : variables) {
    names += NameEntry(name);
    codes += Int32Bytes(0) + Int32Bytes(code);
  }
  Record(names);
  Record(codes);
}

void TPlotFileBuilder::PlotRecord(const std::vector<float>& values) {
  std::string body = "plotrec ";
  for (float v : values) body += Real32Bytes(v);
  // The body is padded with zeros to a multiple of 8: the 8-byte tag and three values make 20
  // bytes, padded to 24.
  body.resize((body.size() + 7) / 8 * 8, '\0');
  Record(body);
}

void TPlotFileBuilder::RestartBlock(int records) {
  Record("restart " + std::string(24, '\x01'));
  for (int i = 0; i < records; ++i) {
    // Every third record, from the first, begins with walldrag; the others are 16 + 8i bytes of
    // one digit character.
    Record(i % 3 == 0 ? std::string("walldrag") + std::string(40, '\x02')
                      : std::string(16 + 8 * i, static_cast<char>(0x30 + i % 10)));
  }
}

}  // namespace telk::test
