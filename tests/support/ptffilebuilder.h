#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace telk::test {

// Writes MELCOR plot files: Fortran records (length, body, length) in either byte order,
// marks of four characters before what follows them. Used for fixtures, damaged files and
// the large benchmark files.
class TPtfFileBuilder {
 public:
  struct Key {
    std::string name;
    std::string unit;
    std::vector<int32_t> indices;  // one per column: 0 for a key of one column
  };

  explicit TPtfFileBuilder(bool bigEndian = false) : bigEndian_(bigEndian) {}

  void Title(const std::string& title);
  // A KEY block: the counts, the names (24 characters), the first columns, the units (16
  // characters), the columns' indices.
  void Keys(const std::vector<Key>& keys);
  // A `.SP/` text: "CVH-VOLUME-NAME((1))BND-CV001".
  void Text(const std::string& text);
  // A `.TR/` row: the time, its step, the CPU time, the cycle, then a value per column.
  void Row(float time, float step, float cpu, int32_t cycle, const std::vector<float>& values);
  // A record with any body (for damaged files).
  void Record(const std::string& body);

  const std::string& Bytes() const { return bytes_; }
  std::string& MutableBytes() { return bytes_; }
  std::string Take() { return std::exchange(bytes_, {}); }
  std::string Word(uint32_t value) const;
  std::string Real(float value) const;

 private:
  bool bigEndian_;
  std::string bytes_;
};

// The same file as a machine of the other byte order writes it: every length and number
// turned, the texts (marks, title, names, units, `.SP/` texts) as they are.
std::string TurnedPtf(const std::string& bytes);

}  // namespace telk::test
