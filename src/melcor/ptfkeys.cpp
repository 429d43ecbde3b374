/*
 * Turns the raw parts of a MELCOR plot file into a variable list and column names. TPtfOrder reads
 * and writes 32-bit words in the file's byte order. ReadPtfKeys checks the five KEY records
 * against each other and expands each key into its columns after the four leading words. PtfUnit
 * respells a key's unit. TPtfNames gathers `.SP/` texts of the form NAME((index))value, and NameOf
 * picks a key's family of names by its package to name a column by its index.
 */
#include "melcor/ptfkeys.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "shell/error.h"
#include "shell/trim.h"

namespace telk {
namespace {

// More keys or columns than this is no plot file (a large plant plots tens of thousands).
constexpr uint32_t kMostColumns = 50'000'000;

// Fortran fields are fixed width, so text ends at the first NUL and its padding is trimmed.
std::string Text(std::string_view bytes) {
  const size_t end = bytes.find('\0');
  return std::string(Trim(bytes.substr(0, end)));
}

// The package a key or a family of names belongs to: what comes before its first '-'.
std::string_view PackageOf(std::string_view name) { return name.substr(0, name.find('-')); }

// The family of names that names a package's columns, where a package has several.
constexpr std::pair<std::string_view, std::string_view> kColumnNames[] = {
    {"CVH", "CVH-VOLUME-NAME"},
    {"FL", "FL-PATH-NAME"},
    {"CF", "CF-FUNCTION-NAME"},
};

}  // namespace

// Bytes 01 02 03 04 give 0x01020304 big-endian and 0x04030201 little-endian.
uint32_t TPtfOrder::Word(const unsigned char* p) const {
  return bigEndian ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
                   : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

float TPtfOrder::Real(const unsigned char* p) const { return std::bit_cast<float>(Word(p)); }

// This is the inverse of Word followed by bit_cast: Real(p) after PutReal(v, p) gives v's bits
// back. Integers are written through it by bit_cast-ing them to float first.
void TPtfOrder::PutReal(float value, unsigned char* p) const {
  const auto word = std::bit_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) {
    const int shift = bigEndian ? 24 - 8 * i : 8 * i;
    p[i] = static_cast<unsigned char>(word >> shift);
  }
}

// where starts each error message, and every failed check throws Error.
TPtfKeys ReadPtfKeys(const TPtfKeyRecords& records, TPtfOrder order, const std::string& where) {
  const auto fail = [&](const std::string& what) { throw Error(where + ": " + what + "."); };
  const auto word = [&](const std::string& record, size_t k) {
    return order.Word(reinterpret_cast<const unsigned char*>(record.data()) + 4 * k);
  };
  if (records.counts.size() != 8) {
    fail("первая запись - " + std::to_string(records.counts.size()) + " байт вместо 8");
  }
  // The first record holds two words: the number of keys and the number of columns.
  const uint32_t keys = word(records.counts, 0), columns = word(records.counts, 1);
  // A keys value of 0 is rejected first, which also keeps the divisions by keys below from
  // dividing by zero.
  if (keys == 0 || columns < keys || columns > kMostColumns) {
    fail("ключей " + std::to_string(keys) + ", столбцов " + std::to_string(columns) +
         " - так не бывает");
  }
  if (records.names.empty() || records.names.size() % keys != 0) {
    fail("запись имён в " + std::to_string(records.names.size()) + " байт не делится на " +
         std::to_string(keys) + " ключей");
  }
  if (records.firsts.size() != 4 * size_t{keys}) {
    fail("номеров первых столбцов " + std::to_string(records.firsts.size() / 4) + " вместо " +
         std::to_string(keys));
  }
  // An empty units record passes, leaving every key's unit empty.
  if (records.units.size() % keys != 0) {
    fail("запись единиц в " + std::to_string(records.units.size()) + " байт не делится на " +
         std::to_string(keys) + " ключей");
  }
  if (records.indices.size() != 4 * size_t{columns}) {
    fail("индексов столбцов " + std::to_string(records.indices.size() / 4) + " вместо " +
         std::to_string(columns));
  }
  // Each key has a field of equal width in the names and units records: 3 keys in 48 name bytes
  // give 16 bytes each.
  const size_t nameWidth = records.names.size() / keys, unitWidth = records.units.size() / keys;
  TPtfKeys list;
  list.names = {"time", "DT", "CPU", "CYCLE"};
  list.units = {"s", "s", "s", "-"};
  list.indices.assign(TPtfKeys::kLeadingWords, 0);
  list.names.reserve(TPtfKeys::kLeadingWords + columns);
  for (uint32_t k = 0; k < keys; ++k) {
    const uint32_t first = word(records.firsts, k);
    // A key's columns run from its first column up to the next key's first, and the last key's run
    // to the last column. With 2 keys, 5 columns and firsts 1 and 4, the first key gets columns 1
    // to 3 and the second gets 4 and 5. A key must begin right after the columns so far and hold
    // at least one.
    const uint32_t end = k + 1 < keys ? word(records.firsts, k + 1) : columns + 1;
    if (first != list.Columns() + 1 || end <= first || end > columns + 1) {
      fail("ключ " + std::to_string(k + 1) + " начинается со столбца " + std::to_string(first) +
           ", а должен с " + std::to_string(list.Columns() + 1));
    }
    const std::string key = Text(std::string_view(records.names).substr(k * nameWidth, nameWidth));
    const std::string unit =
        PtfUnit(Text(std::string_view(records.units).substr(k * unitWidth, unitWidth)));
    for (uint32_t c = first; c < end; ++c) {
      // Columns are numbered from 1 but their indices are stored from 0 in the record. A nonzero
      // index names the column "KEY.index", so "CVH-P" with index 12 gives "CVH-P.12".
      const auto index = static_cast<int32_t>(word(records.indices, c - 1));
      list.names.push_back(index == 0 ? key : key + "." + std::to_string(index));
      list.units.push_back(unit);
      list.indices.push_back(index);
    }
  }
  return list;
}

// "**" is dropped and capitals are lowered: "KG/M**3" becomes "kg/m3".
std::string PtfUnit(std::string_view unit) {
  std::string spelled;
  for (size_t i = 0; i < unit.size(); ++i) {
    if (unit.substr(i, 2) == "**") {
      ++i;
      continue;
    }
    const char c = unit[i];
    spelled += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  // A symbol of one letter named after a person, or Pa, stands alone between signs.
  for (size_t i = 0; i < spelled.size();) {
    size_t end = i;
    while (end < spelled.size() && spelled[end] >= 'a' && spelled[end] <= 'z') ++end;
    const std::string_view word = std::string_view(spelled).substr(i, end - i);
    // "J/KG-K" becomes "j/kg-k" above and "J/kg-K" here. A character that is not a letter is
    // stepped over alone.
    if (word == "pa" || word == "k" || word == "j" || word == "w" || word == "n") {
      spelled[i] = static_cast<char>(spelled[i] - 'a' + 'A');
    }
    i = end > i ? end : i + 1;
  }
  return spelled;
}

// "CVH-VOLUME-NAME((12)) CORE" stores CORE under family CVH-VOLUME-NAME and index 12. A text is
// ignored if it lacks "((" and "))", if its family does not end in -NAME, if its index is not
// wholly an integer, or if its value is empty. A later text for the same family and index replaces
// the earlier one.
void TPtfNames::Add(std::string_view text) {
  // NAME((index))value
  const size_t open = text.find("((");
  const size_t close = open == std::string_view::npos ? open : text.find("))", open);
  if (close == std::string_view::npos) return;
  const std::string_view family = Trim(text.substr(0, open));
  if (family.size() < 5 || family.substr(family.size() - 5) != "-NAME") return;
  int32_t index = 0;
  const std::string_view number = text.substr(open + 2, close - open - 2);
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
  if (error != std::errc() || end != number.data() + number.size()) return;
  const std::string value = Text(text.substr(close + 2));
  if (!value.empty()) families_[std::string(family)][index] = value;
}

// The key's package is what precedes its first '-', or the whole key when it has none. "CVH-P"
// gives CVH and uses the CVH-VOLUME-NAME family; "CFVALU" starts with CF and so uses
// CF-FUNCTION-NAME. A package not listed there, or whose listed family was never given, falls back
// to its single family of names, and two such families make the name unknown. No name found gives
// an empty string.
std::string TPtfNames::NameOf(std::string_view key, int32_t index) const {
  const std::string_view package = PackageOf(key);
  const std::map<int32_t, std::string>* names = nullptr;
  for (const auto& [of, family] : kColumnNames) {
    // A package's key may run on after its name ("CFVALU").
    if (package.starts_with(of)) {
      const auto found = families_.find(family);
      if (found != families_.end()) names = &found->second;
    }
  }
  if (names == nullptr) {  // a package with one family of names
    for (const auto& [family, byIndex] : families_) {
      if (PackageOf(family) != package) continue;
      if (names != nullptr) return {};
      names = &byIndex;
    }
  }
  if (names == nullptr) return {};
  const auto found = names->find(index);
  return found == names->end() ? std::string() : found->second;
}

}  // namespace telk
