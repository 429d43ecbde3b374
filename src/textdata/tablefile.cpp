/*
 * Reads the program's data files and CSV tables line by line through a file window and hands each
 * row on as a time and a vector of doubles. TTableFile reads a CSV's title line and dialect once
 * (ReadHead), then ScanRows parses every later non-blank line, fixes the row width from the first
 * row and returns a place from which a later scan resumes. TTextReading adapts this to a request:
 * on the first row it maps each item to a value column, then narrows each row to single precision,
 * with NaN for items without a column. Catalogue and ColumnTitles describe the columns, and the
 * free functions at the end sniff a file's head.
 */
#include "textdata/tablefile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "reading/datafile.h"
#include "shell/csv.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/trim.h"

namespace telk {
namespace {

// One MiB serves both as the window's chunk size and as the longest line NextLine accepts before
// it throws.
constexpr size_t kLongestLine = size_t{1} << 20;

// Blank as the cells see it: spaces, tabs and control characters only.
bool Blank(std::string_view line) { return Trim(line).empty(); }

// A number of the text in single precision, as a table holds it: beyond its range infinite.
float Single(double value) {
  // Clamps instead of casting so that a value past float's range, such as 1e39, becomes plus or
  // minus infinity; NaN fails both comparisons and reaches the cast unchanged.
  if (value > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (value < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);  // (NaN stays NaN)
}

// Holds a reference to the file, so the TTableFile must outlive every reading that Read returns;
// at_ keeps the place where the next scan resumes.
class TTextReading : public TResultReading {
 public:
  TTextReading(TTableFile& file, const TRequest& request) : file_(file), request_(request) {
    result_.itemFound.assign(request_.RequestItems.size(), false);
  }

  bool Scan(const TRowHandler& onRow, const TProgress&) override {
    return ScanWith(&onRow, nullptr);
  }
  bool ScanInto(const TRowTarget& target, const TProgress&) override {
    return ScanWith(nullptr, &target);
  }
  const TExtractionResult& Result() const override { return result_; }
  void ShowLists(std::function<void(const TListView&)>) override {}

 private:
  // A data file maps item k to value column k while k is below the row width; a CSV maps an item
  // to the first title after the time whose normalised text equals the item's, so titles[c] gives
  // value column c-1.
  void Match(size_t width) {
    const auto& items = request_.RequestItems;
    column_.assign(items.size(), -1);
    if (file_.Kind() == TResultKind::DataFile) {
      for (size_t k = 0; k < items.size() && k < width; ++k) column_[k] = static_cast<int64_t>(k);
    } else {
      const std::vector<std::string>& titles = file_.Titles();
      for (size_t k = 0; k < items.size(); ++k) {
        const std::string wanted = NormalisedTitle(items[k].DisplayText);
        for (size_t c = 1; c < titles.size(); ++c) {
          if (NormalisedTitle(titles[c]) == wanted) {
            column_[k] = static_cast<int64_t>(c - 1);
            break;
          }
        }
      }
    }
    for (size_t k = 0; k < items.size(); ++k) result_.itemFound[k] = column_[k] >= 0;
    matched_ = true;
    ++result_.variableLists;
  }

  // Either onRow or target is non-null: with a target each row is written into the memory it
  // returns for that time, and a null pointer from it stops the scan.
  bool ScanWith(const TRowHandler* onRow, const TRowTarget* target) {
    const size_t count = request_.RequestItems.size();
    values_.assign(count, 0.0f);
    bool stopped = false;
    at_ = file_.ScanRows(
        at_,
        [&](double time, const std::vector<double>& row) {
          // Matching waits for the first row because a data file's width is only known then.
          if (!matched_) Match(row.size());
          const float t = Single(time);
          if (result_.records++ == 0) result_.firstTime = t;
          result_.lastTime = t;
          float* into = values_.data();
          if (target != nullptr) {
            into = (*target)(t);
            if (into == nullptr) return false;
          }
          for (size_t k = 0; k < count; ++k) {
            const int64_t c = column_[k];
            into[k] = c >= 0 && static_cast<size_t>(c) < row.size()
                          ? Single(row[static_cast<size_t>(c)])
                          : std::numeric_limits<float>::quiet_NaN();
          }
          // With a target a row never stops the scan by itself; otherwise the handler's answer
          // decides.
          return target != nullptr || (*onRow)(t, values_);
        },
        stopped);
    // A CSV with no data rows still matches items by its titles, so itemFound is right; the width
    // is unused for a CSV.
    if (!matched_ && file_.Kind() == TResultKind::Csv) Match(0);
    result_.completed = !stopped;
    return !stopped;
  }

  TTableFile& file_;
  TRequest request_;
  TExtractionResult result_;
  std::vector<int64_t> column_;  // per item, its column among the values; -1 none
  bool matched_ = false;
  std::vector<float> values_;
  TTableFile::TPlace at_;
};

}  // namespace

TTableFile::TTableFile(const std::filesystem::path& path, TResultKind kind)
    : path_(path), kind_(kind) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  window_.SetChunkSize(kLongestLine);
}

// Returns false at the end of the file; each line read advances the line count used in error
// messages.
bool TTableFile::NextLine(TPlace& at, std::string_view& line, bool& ended) {
  const auto read = window_.LineAt(at.offset, kLongestLine);
  if (!read) return false;
  if (read->tooLong) {
    throw Error("Строка " + std::to_string(at.line) + " файла " + path_.string() +
                ": строка длиннее " + std::to_string(kLongestLine) + " байт.");
  }
  line = read->text;
  ended = read->ended;
  ++at.line;
  return true;
}

// Runs only once per file. For a CSV the first non-blank line sets the dialect and the trimmed
// titles, and rowsAt_ is the place after it; a data file has no head, so its rows start at the
// file's start.
void TTableFile::ReadHead() {
  if (headRead_) return;
  rowsAt_ = {};
  if (kind_ == TResultKind::Csv) {
    TPlace at;
    std::string_view line;
    bool ended = false;
    while (NextLine(at, line, ended)) {
      if (Blank(line)) continue;
      dialect_ = TCsvDialect::OfFirstLine(line);
      titles_ = dialect_.Split(line);
      for (std::string& title : titles_) title = std::string(Trim(title));
      rowsAt_ = at;
      break;
    }
  }
  headRead_ = true;
}

const std::vector<std::string>& TTableFile::Titles() {
  ReadHead();
  return titles_;
}

TTableFile::TPlace TTableFile::ScanRows(
    TPlace from, const std::function<bool(double, const std::vector<double>&)>& onRow,
    bool& stopped) {
  ReadHead();
  stopped = false;
  // An offset of 0 stands for the start of the rows, which for a CSV lies after its title line.
  if (from.offset == 0) from = rowsAt_;
  const auto where = [&](int64_t line) {
    return "Строка " + std::to_string(line) + " файла " + path_.string();
  };
  std::vector<double> row;
  std::vector<std::string> fields;
  TPlace at = from;
  std::string_view line;
  bool ended = false;
  while (true) {
    const TPlace start = at;
    // At the end the returned place is that of the failed read, so a later scan picks up lines
    // appended since.
    if (!NextLine(at, line, ended)) return start;
    if (Blank(line)) continue;
    if (kind_ == TResultKind::Csv) {
      dialect_.Split(line, fields);
    } else {
      fields = DataFileCells(line);
    }
    const bool csv = kind_ == TResultKind::Csv;
    const auto time = csv ? dialect_.Number(fields[0]) : ParseRealAnySeparator(Trim(fields[0]));
    if (!time) {
      throw Error(where(start.line) + ": время \"" + fields[0] + "\" не является числом.");
    }
    row.clear();
    for (size_t k = 1; k < fields.size(); ++k) {
      const std::string_view field = Trim(fields[k]);
      // In a CSV an empty field is a missing point, e.g. "1;;5" gives {NaN, 5}; a data file's
      // empty value fails as not a number.
      if (field.empty() && csv) {  // no measurement there
        row.push_back(std::numeric_limits<double>::quiet_NaN());
        continue;
      }
      const auto value = csv ? dialect_.Number(field) : ParseRealAnySeparator(field);
      if (!value) throw Error(where(start.line) + ": \"" + fields[k] + "\" не является числом.");
      row.push_back(*value);
    }
    // The first row sets the width (a CSV's: its titles'); a row of another length is
    // damaged, not padded (a CSV's row may stop short: its last points are missing).
    if (width_ == 0) width_ = kind_ == TResultKind::Csv ? titles_.size() - 1 : row.size();
    // With CSV titles "time;a;b" the width is 2: a row "1;5" is padded to {5, NaN}, while
    // "1;5;6;7" throws; a data file's shorter row throws too.
    if (row.size() > width_ || (row.size() < width_ && kind_ == TResultKind::DataFile)) {
      throw Error(where(start.line) + ": " + std::to_string(row.size()) + " значений вместо " +
                  std::to_string(width_) + ".");
    }
    row.resize(width_, std::numeric_limits<double>::quiet_NaN());
    if (!onRow(*time, row)) {
      stopped = true;
      // The place after the stopping row is returned, so that resuming does not read it again.
      return at;
    }
  }
}

std::vector<std::string> TTableFile::ColumnTitles() {
  if (kind_ == TResultKind::Csv) {
    const std::vector<std::string>& titles = Titles();
    return titles.empty() ? titles : std::vector<std::string>(titles.begin() + 1, titles.end());
  }
  // A data file's width is its first row's.
  size_t width = 0;
  // Reads only the first row and stops at once, which also fixes width_ for later scans; its names
  // are numbered from 2 because the time is column 1.
  bool stopped = false;
  ScanRows(
      {},
      [&](double, const std::vector<double>& row) {
        width = row.size();
        return false;
      },
      stopped);
  std::vector<std::string> titles;
  for (size_t k = 0; k < width; ++k) titles.push_back("столбец " + std::to_string(k + 2));
  return titles;
}

// Each title's first word is the name and its second, when wholly an integer, the code. "U 12 [V]"
// and "U 13" merge into one entry U with codes 12 and 13, "speed" gives an entry without codes,
// and the time column is always entry time with code 0.
std::optional<TCatalogue> TTableFile::Catalogue(const TProgress&) {
  if (kind_ != TResultKind::Csv) return std::nullopt;
  TCatalogue catalogue;
  const std::vector<std::string>& titles = Titles();
  for (size_t c = 0; c < titles.size(); ++c) {
    std::istringstream words(c == 0 ? std::string("time 0") : titles[c]);
    std::string name, codeText, rest;
    words >> name >> codeText;
    int32_t code = 0;
    const auto [end, error] =
        std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    const bool coded =
        !codeText.empty() && error == std::errc() && end == codeText.data() + codeText.size();
    if (!coded) name = std::string(Trim(titles[c]));
    const auto same = std::find_if(catalogue.begin(), catalogue.end(),
                                   [&](const TRstpltData& d) { return d.Name == name; });
    TRstpltData& entry =
        same != catalogue.end() ? *same : catalogue.emplace_back(TRstpltData{name, {}});
    if (coded) entry.Codes.push_back(code);
  }
  return catalogue;
}

// Rows already hold the items in request order, so the order is just 0 to n-1.
std::vector<size_t> TTableFile::ItemsInFileOrder(const TRequest& request) {
  std::vector<size_t> order;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  return order;
}

std::unique_ptr<TResultReading> TTableFile::Read(const TRequest& request) {
  return std::make_unique<TTextReading>(*this, request);
}

namespace {

// Returns the first line holding a character other than space, tab or CR, without its '\n' but
// possibly with a trailing '\r'; empty when the head has none.
std::string_view FirstTextLine(std::string_view head) {
  for (size_t at = 0; at < head.size();) {
    const size_t end = std::min(head.find('\n', at), head.size());
    const std::string_view line = head.substr(at, end - at);
    if (line.find_first_not_of(" \t\r") != line.npos) return line;
    at = end + 1;
  }
  return {};
}

}  // namespace

bool HasTextLine(std::string_view head) { return !FirstTextLine(head).empty(); }

// A CSV's first line holds names, so a first cell that parses as a number marks a data file.
bool LooksLikeDataFile(std::string_view head) {
  const std::vector<std::string> cells = DataFileCells(FirstTextLine(head));
  return !cells.empty() && ParseRealAnySeparator(cells.front()).has_value();
}

}  // namespace telk
