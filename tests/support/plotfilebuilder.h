#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace telk::test {

// Writes restart-plot files in RELAP5's layout: a 16-byte lead-in, then records framed by
// their length word before and after, each followed by the 16-byte record that announces the
// next one. Used for fixtures, damaged files and the large benchmark files.
class TPlotFileBuilder {
 public:
  using Variables = std::vector<std::pair<std::string, int32_t>>;

  TPlotFileBuilder();

  void VariableList(const Variables& variables);
  // Values of all variables of the current list; the first is the time.
  void PlotRecord(const std::vector<float>& values);
  // A "restart" record followed by `records` records without a label.
  void RestartBlock(int records);
  // A record with any body (for damaged files).
  void Record(const std::string& body);

  const std::string& Bytes() const { return bytes_; }
  std::string& MutableBytes() { return bytes_; }
  // Hands the bytes written so far to the caller and forgets them (for files too big to hold).
  std::string Take() { return std::exchange(bytes_, {}); }

 private:
  std::string bytes_;
};

std::string Int32Bytes(int32_t value);
std::string Real32Bytes(float value);
std::string NameEntry(const std::string& name);  // padded with blanks to 8 bytes

}  // namespace telk::test
