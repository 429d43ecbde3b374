/*
 * Reads a SPECTRA plot file through a file window while it may still be growing. ReadHead parses
 * the NPLT count and the numbered name lines once, keeping the list, a name-to-entry map and the
 * place where value blocks start. ScanBlocks then walks blocks line by line from a given place,
 * hands each complete block to a callback and returns where the next scan should go on.
 * TSpectraReading keeps that place between calls, so each ReadOn continues where the last one
 * stopped. Refresh drops the read head when the file shrank or was replaced, so the next call
 * parses it again.
 */
#include "spectra/pltfile.h"

#include <algorithm>
#include <charconv>

#include "reading/extractionreading.h"
#include "shell/error.h"
#include "shell/fortranreal.h"
#include "shell/trim.h"

namespace telk {
namespace {

// A line longer than this is no line of a SPECTRA file (ten values make 150 characters).
constexpr size_t kLongestLine = size_t{64} << 10;
// Progress is reported at most once per 8 << 20 = 8,388,608 bytes read.
constexpr int64_t kProgressStep = 8 << 20;
// A block of N values takes N / 10 lines rounded up: 23 variables give lines of 10, 10 and 3
// fields.
constexpr size_t kValuesPerLine = 10;
// More variables than this is no plot file.
constexpr int64_t kMostVariables = 10'000'000;
// Fields narrower or wider than these are no fields of reals (E12.5 and E15.8 are written).
constexpr size_t kNarrowest = 8, kWidest = 40;

// True for empty text and for text of only characters of code 32 or less.
bool Blank(std::string_view text) { return Trim(text).empty(); }

// Only trailing blanks and tabs are cut: leading blanks belong to the first field's width, so a
// full Trim would shift every field.
std::string_view RightTrimmed(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A resumable reading: the first call reads the head and reports the list, and every call scans on
// from where the previous one returned.
class TSpectraReading : public TExtractionReading {
 public:
  TSpectraReading(TSpectraFile& file, const TRequest& request)
      : TExtractionReading(request), file_(file) {}

 private:
  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TProgress& onProgress) override {
    if (!started_) {
      // started_ stays false here, so the next call tries the head again once more of the file is
      // written.
      if (!file_.ReadHead()) return true;  // no list yet: nothing to read
      onList(file_.List());
      at_ = file_.BlocksStart();
      started_ = true;
    }
    bool stopped = false;
    // For a block not wholly written ScanBlocks returns that block's start, so a later call reads
    // it again whole.
    at_ = file_.ScanBlocks(at_, onRecord, onProgress, stopped);
    return !stopped;
  }

  // Held by reference: the reading must not outlive the file it was made from.
  TSpectraFile& file_;
  bool started_ = false;
  TSpectraFile::TPlace at_;
};

}  // namespace

struct TSpectraFile::TLine {
  std::string_view text;
  int64_t number = 0;
  bool ended = false;  // by a line break (the last line of a file may lack one)
};

// The chunk is max(65,536, 1,048,576) = 1 MiB, which always holds the longest line allowed.
TSpectraFile::TSpectraFile(const std::filesystem::path& path) : path_(path) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  window_.SetChunkSize(std::max(kLongestLine, size_t{1} << 20));
}

// Never returns: the message names the line number and the file's path.
void TSpectraFile::Fail(int64_t line, const std::string& what) const {
  throw Error("Строка " + std::to_string(line) + " файла " + path_.string() + ": " + what + ".");
}

// Returns false when no line is left; line.number gets the line's number and at.line moves on to
// the next.
bool TSpectraFile::NextLine(TPlace& at, TLine& line) {
  const auto read = window_.LineAt(at.offset, kLongestLine);
  if (!read) return false;
  // An overlong line is an error, not a line cut short.
  if (read->tooLong) Fail(at.line, "строка длиннее " + std::to_string(kLongestLine) + " байт");
  line.text = read->text;
  line.ended = read->ended;
  line.number = at.line++;
  return true;
}

// Once the head is read it is not read again. Every unfinished attempt starts from the file's
// first byte, and list_ is emptied first so names from an earlier try do not pile up.
bool TSpectraFile::ReadHead() {
  if (headRead_) return true;
  headProblem_.clear();
  list_ = {};
  width_ = 0;
  const std::string name = path_.string();
  TPlace at;
  TLine line;
  // A head cut short is no error: the reason is kept for HeadProblem and false tells the caller to
  // try again later.
  const auto cut = [&](const std::string& what) {
    headProblem_ = "Файл " + name + " кончается внутри заголовка: " + what + ".";
    return false;
  };
  // The first line must end with a line break, since a count still being written, such as 1 of a
  // coming 12, would read as a smaller number.
  if (!NextLine(at, line) || !line.ended) return cut("строка 1 (NPLT = N) не дописана");
  std::string_view first = Trim(line.text);
  // Accepts "NPLT=5" as well as " NPLT  =   5": blanks around the '=' are trimmed away.
  if (!first.starts_with("NPLT")) Fail(1, "нет «NPLT = N» - это не файл SPECTRA");
  first = Trim(first.substr(4));
  if (first.empty() || first[0] != '=') Fail(1, "нет «NPLT = N» - это не файл SPECTRA");
  first = Trim(first.substr(1));
  int64_t count = 0;
  // The count must fill the rest of the line and lie in 1..kMostVariables: "5x" fails because the
  // parse stops before the 'x'.
  const auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), count);
  if (error != std::errc() || end != first.data() + first.size() || count < 1 ||
      count > kMostVariables) {
    Fail(1, "NPLT = «" + std::string(first) + "» - не число переменных");
  }
  for (int64_t k = 1; k <= count; ++k) {
    if (!NextLine(at, line) || !line.ended) {
      return cut("нет строк " + std::to_string(k + 1) + "-" + std::to_string(count + 1) +
                 " с именами переменных " + std::to_string(k) + "-" + std::to_string(count));
    }
    const std::string_view text = Trim(line.text);
    // Without a dot, dot equals the text's size, and the check below fails.
    const size_t dot = std::min(text.find('.'), text.size());
    int64_t number = 0;
    // The number before the dot must be exactly k, so the name lines must come in order 1, 2, 3
    // and so on.
    const auto [numberEnd, numberError] = std::from_chars(text.data(), text.data() + dot, number);
    if (dot == text.size() || numberError != std::errc() || numberEnd != text.data() + dot ||
        number != k) {
      Fail(line.number, "ждётся «" + std::to_string(k) + ".  ИМЯ-единица»");
    }
    const std::string_view full = Trim(text.substr(dot + 1));
    if (full.empty()) Fail(line.number, "нет имени переменной " + std::to_string(k));
    // The unit is what follows the last '-': "CV-100-Tatb-0000-K" gives the name
    // "CV-100-Tatb-0000" and the unit "K". Without any '-' the unit is empty and the whole text is
    // the name.
    const size_t dash = full.rfind('-');
    const std::string_view unit = dash == std::string_view::npos ? "" : full.substr(dash + 1);
    // Entry 0 is named "time" whatever its line says; its unit is still kept.
    list_.names.emplace_back(k == 1 ? std::string_view("time") : full.substr(0, dash));
    list_.units.emplace_back(unit);
  }
  // The first block starts at the line after the last name line.
  blocksAt_ = at;
  entryOf_.clear();
  // Filled from the last entry back, so for a duplicated name the lowest entry is the one that
  // stays.
  for (size_t e = list_.names.size(); e-- > 0;) entryOf_[list_.names[e]] = e;
  headRead_ = true;
  return true;
}

// Each scan starts with no problems and no cut record. One values vector is reused for every
// block, and the record passed to onRecord views its current contents.
TSpectraFile::TPlace TSpectraFile::ScanBlocks(
    TPlace from, const std::function<bool(const TRecordView&)>& onRecord,
    const TProgress& onProgress, bool& stopped) {
  problems_.clear();
  endsInsideRecord_ = false;
  stopped = false;
  const size_t count = list_.names.size();
  std::vector<float> values;
  values.reserve(count);
  const TValuesRecord record(values);
  TPlace at = from;
  TLine line;
  // The first progress report comes 8 MiB past the scan's starting offset.
  int64_t nextProgress = at.offset + kProgressStep;
  // The values of a line into the block's: as many fields as are left, up to ten.
  const auto take = [&] {
    // This line's fields: 10, or fewer for the block's last line. With 23 variables the third line
    // has min(10, 23 - 20) = 3.
    const size_t fields = std::min(kValuesPerLine, count - values.size());
    const std::string_view text = RightTrimmed(line.text);
    // The width is learned once and is kept until the head is read again. A first line of 150
    // characters and 10 fields gives 15. A first line of 36 characters and 3 fields gives 12. A
    // length that does not divide evenly, or a width outside 8..40, fails.
    if (width_ == 0) {  // the first line of values tells the fields' width
      width_ = text.size() / fields;
      if (text.size() % fields != 0 || width_ < kNarrowest || width_ > kWidest) {
        Fail(line.number, "в строке " + std::to_string(text.size()) + " знаков - на " +
                              std::to_string(fields) + " полей равной ширины не делится");
      }
    }
    // Every later line must be exactly fields × width long after its trailing blanks are cut.
    if (text.size() != fields * width_) {
      Fail(line.number, "в строке " + std::to_string(text.size()) + " знаков, а ждётся " +
                            std::to_string(fields) + " полей по " + std::to_string(width_));
    }
    for (size_t f = 0; f < fields; ++f) {
      // Fields are cut by position, not by blanks, so touching numbers such as
      // "-1.2345E+00-2.3456E+00" split correctly.
      const std::string_view field = Trim(text.substr(f * width_, width_));
      const std::optional<float> value = ParseFortranReal(field);
      if (!value) {
        // The column is counted from 1: field f starts at f × width + 1.
        Fail(line.number, "столбец " + std::to_string(f * width_ + 1) + ": «" + std::string(field) +
                              "» - не число");
      }
      values.push_back(*value);
    }
  };
  while (true) {
    // The place before the line is read. Returning it makes the next scan read this line again.
    const TPlace start = at;
    if (!NextLine(at, line)) return start;
    if (at.offset >= nextProgress) {
      nextProgress = at.offset + kProgressStep;
      // A refused progress report stops the scan before this line, which is left unconsumed.
      if (onProgress && !onProgress(at.offset, window_.Size())) {
        stopped = true;
        return start;
      }
    }
    if (Blank(line.text)) {
      // A blank line without its end may be the leading blanks of the next block's first line, so
      // it is left to be read again.
      if (!line.ended) return start;  // the next block's first line, begun
      continue;
    }
    // The block's first line, named in messages about the block.
    const int64_t blockLine = line.number;
    values.clear();
    bool whole = true;
    while (true) {
      // A line without its end may still be being written: a number cut short may read as
      // another number.
      if (!line.ended) {
        whole = false;
        break;
      }
      // Only lines after the block's first can be blank here. A blank line before count values
      // have been read means the block is short.
      if (Blank(line.text)) {
        Fail(blockLine, "в блоке значений " + std::to_string(values.size()) + " вместо " +
                            std::to_string(count));
      }
      take();
      // The block ends once count values are read. When the file ends first, values stays short
      // and the block counts as cut.
      if (values.size() == count || !NextLine(at, line)) break;
    }
    if (!whole || values.size() < count) {
      // Cut: a calculation still writing it, or a file that ends here.
      problems_.push_back("Файл " + path_.string() + " кончается внутри блока значений в строке " +
                          std::to_string(blockLine) + ": прочитаны блоки до него.");
      // The cut block's start is returned, so the next scan rereads it whole once it is written.
      endsInsideRecord_ = true;
      return start;
    }
    if (!onRecord(record)) {
      stopped = true;
      // The place after this block is returned, so a stopped block is not handed out again.
      return at;
    }
  }
}

// The catalogue needs only the head's list.
std::optional<TCatalogue> TSpectraFile::Catalogue(const TProgress& progress) {
  if (!ReadHead()) return std::nullopt;
  return BuildCatalogue(list_, progress);
}

std::optional<TCatalogue> TSpectraFile::FirstCatalogue() { return Catalogue({}); }

// Without a head the request keeps its own order: for three items, 0, 1, 2.
std::vector<size_t> TSpectraFile::ItemsInFileOrder(const TRequest& request) {
  if (ReadHead()) return ItemsInListOrder(list_, request);
  std::vector<size_t> order;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  return order;
}

// Looks a variable up by its name without the unit. Entry 0 is described as time, and every other
// entry gets only its unit.
std::optional<TVariableNote> TSpectraFile::Describe(const std::string& name) {
  if (!ReadHead()) return std::nullopt;
  const auto found = entryOf_.find(name);
  if (found == entryOf_.end()) return std::nullopt;
  if (found->second == 0) return TVariableNote{"время", list_.units[0]};
  return TVariableNote{"", list_.units[found->second]};
}

std::unique_ptr<TResultReading> TSpectraFile::Read(const TRequest& request) {
  return std::make_unique<TSpectraReading>(*this, request);
}

// Only a shrunk or replaced file makes the head be read again; a file that just grew keeps it. The
// chunk size is set again after every refresh.
TFileWindow::Change TSpectraFile::Refresh() {
  const TFileWindow::Change change = window_.Refresh(path_);
  if (change == TFileWindow::Change::Shrank || change == TFileWindow::Change::Replaced) {
    headRead_ = false;
  }
  window_.SetChunkSize(std::max(kLongestLine, size_t{1} << 20));
  return change;
}

// Only the first line is checked, and only for "NPLT" and '='; the number is not checked. A head
// without a '\n' is taken whole as the first line.
bool LooksLikeSpectraFile(std::string_view head) {
  const std::string_view first = Trim(head.substr(0, head.find('\n')));
  if (!first.starts_with("NPLT")) return false;
  const std::string_view rest = Trim(first.substr(4));
  return !rest.empty() && rest[0] == '=';
}

}  // namespace telk
