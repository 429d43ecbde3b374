#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telk {

// The record words of a MELCOR plot file in the byte order it was written in.
struct TPtfOrder {
  bool bigEndian = false;
  uint32_t Word(const unsigned char* p) const;
  float Real(const unsigned char* p) const;
  // The bytes of a 4-byte real in this order.
  void PutReal(float value, unsigned char* p) const;
};

// The variable list of a KEY block: each record's words in the file's order, from the time on
// (time, time step, CPU time, cycle number, then one value per column), named as MELCOR users
// name them: the key alone for a key of one column ("GLOBALENERGYERR"), else the key and the
// column's index ("CVH-P.1", "FL-MFLOW.1.2", "CFVALU.201").
struct TPtfKeys {
  std::vector<std::string> names;  // per word: "time", "DT", "CPU", "CYCLE", columns
  std::vector<std::string> units;  // per word, spelled as units are ("Pa", "kg/m3")
  std::vector<int32_t> indices;    // per word: the column's index (0: none)
  size_t Columns() const { return names.size() - kLeadingWords; }
  // The words of a record before its columns.
  static constexpr size_t kLeadingWords = 4;
  static constexpr size_t kCycleWord = 3;
};

// The five records of a KEY block, as read (the counts, the keys' names, the first column of
// each, their units, each column's index).
struct TPtfKeyRecords {
  std::string counts, names, firsts, units, indices;
};

// Reads a KEY block's records; throws Error, named by `where` ("Файл F: блок KEY на
// смещении N"), when they do not agree with each other.
TPtfKeys ReadPtfKeys(const TPtfKeyRecords& records, TPtfOrder order, const std::string& where);

// A unit as MELCOR writes it ("PA", "KG/M**3", "m**3") in the spelling units have everywhere
// else ("Pa", "kg/m3", "m3"): powers without stars, symbols named after people in capitals;
// "" for none.
std::string PtfUnit(std::string_view unit);

// The texts of the `.SP/` records that name things by their index ("CVH-VOLUME-NAME((1))
// BND-CV001"): for each package's family of names, the name of each index.
class TPtfNames {
 public:
  // Takes one `.SP/` text; texts of other kinds are passed over.
  void Add(std::string_view text);
  // What the column `index` of `key` stands for ("BND-CV001" for CVH-P and 1); empty when
  // the file does not say.
  std::string NameOf(std::string_view key, int32_t index) const;

 private:
  // family ("CVH-VOLUME-NAME") -> index -> name
  std::map<std::string, std::map<int32_t, std::string>, std::less<>> families_;
};

}  // namespace telk
