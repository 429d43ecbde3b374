/*
 * Reads a RELAP5 strip file through a file window while it may still be growing. ReadHead walks
 * the lines from the start until the first plotrec label. Along the way it collects names after
 * plotalf and integer codes after plotnum, notes plotinf's count, and keeps the place of the first
 * record. ScanRecords then reads each record, a plotrec line and its unlabeled continuation lines,
 * until it has one value per list entry, and returns where the next scan goes on. The head's
 * warnings are kept apart in headProblems_ and copied into problems_ at the start of each scan.
 * TStripReading keeps the scan's place between calls.
 */
#include "stripfile/stripfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "reading/extractionreading.h"
#include "shell/error.h"
#include "shell/fortranreal.h"
#include "shell/lettercase.h"

namespace telk {
namespace {

// A line longer than this is no line of a strip file (they are 80 characters).
constexpr size_t kLongestLine = size_t{256} << 10;
// Progress is reported at most once per 8 << 20 = 8,388,608 bytes read.
constexpr int64_t kProgressStep = 8 << 20;

// None stands for title lines and for continuation lines, which carry no label.
enum class TLabel { None, Info, Names, Codes, Record };

// The label in columns 3-9, after two blanks.
TLabel LabelOf(std::string_view line) {
  if (line.size() < 9 || line[0] != ' ' || line[1] != ' ') return TLabel::None;
  if (line.size() > 9 && line[9] != ' ' && line[9] != '\t') return TLabel::None;
  char word[7];
  for (size_t i = 0; i < 7; ++i) {
    const char c = line[2 + i];
    word[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const std::string_view label(word, 7);
  if (label == "plotrec") return TLabel::Record;
  if (label == "plotinf") return TLabel::Info;
  if (label == "plotalf") return TLabel::Names;
  if (label == "plotnum") return TLabel::Codes;
  return TLabel::None;
}

// Calls f(word, column) for each word of the line from `from` on (columns from 1).
template <typename F>
void ForEachWord(std::string_view line, size_t from, F&& f) {
  // Words are runs between blanks and tabs, and column is the word's start plus 1. For "  1.0 2.0"
  // from 0 the words come at columns 3 and 7.
  size_t i = from;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) f(line.substr(start, i - start), start + 1);
  }
}

// Cuts the first 9 characters of a labeled line. A labeled line is always at least 9 long, because
// LabelOf returns None for shorter ones.
std::string_view AfterLabel(std::string_view line, TLabel label) {
  return label == TLabel::None ? line : line.substr(std::min<size_t>(9, line.size()));
}

// A resumable reading: the first call reads the head and reports the list, and every call scans on
// from where the previous one returned.
class TStripReading : public TExtractionReading {
 public:
  TStripReading(TStripFile& file, const TRequest& request)
      : TExtractionReading(request), file_(file) {}

 private:
  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TProgress& onProgress) override {
    if (!started_) {
      // started_ stays false here, so the next call tries the head again.
      if (!file_.ReadHead()) return true;  // no list yet: nothing to read
      onList(file_.List());
      at_ = file_.RecordsStart();
      started_ = true;
    }
    bool stopped = false;
    // For a record not wholly written ScanRecords returns its start, so a later call reads it
    // again.
    at_ = file_.ScanRecords(at_, onRecord, onProgress, stopped);
    return !stopped;
  }

  // Held by reference: the reading must not outlive the file it was made from.
  TStripFile& file_;
  bool started_ = false;
  TStripFile::TPlace at_;
};

}  // namespace

struct TStripFile::TLine {
  std::string_view text;
  int64_t number = 0;
  bool ended = false;  // by a line break (the last line of a file may lack one)
};

// The chunk is kLongestLine, 256 << 10 = 262,144 bytes.
TStripFile::TStripFile(const std::filesystem::path& path) : path_(path) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  window_.SetChunkSize(kLongestLine);
}

// Never returns: the message names the line number and the file's path.
void TStripFile::Fail(int64_t line, const std::string& what) const {
  throw Error("Строка " + std::to_string(line) + " файла " + path_.string() + ": " + what);
}

// Returns false when no line is left; line.number gets the line's number and at.line moves on to
// the next.
bool TStripFile::NextLine(TPlace& at, TLine& line) {
  const auto read = window_.LineAt(at.offset, kLongestLine);
  if (!read) return false;
  if (read->tooLong) Fail(at.line, "строка длиннее " + std::to_string(kLongestLine) + " байт");
  line.text = read->text;
  line.ended = read->ended;
  line.number = at.line++;
  return true;
}

// Every unfinished attempt walks the head again from the file's first line, with the list emptied
// first.
bool TStripFile::ReadHead() {
  if (headRead_) return true;
  list_ = {};
  TPlace at;
  TLine line;
  TLabel block = TLabel::None;
  // entriesSaid is -1 until plotinf gives a count. codesLine is plotnum's line, named when the
  // counts of names and codes differ.
  int64_t entriesSaid = -1, codesLine = 0, infoLine = 0;
  std::string infoWord;  // plotinf's count when it is not a whole number
  // In a plotalf block every word is a name. In a plotnum block every word must be a whole number
  // that fits in int32. Lines in other blocks add nothing.
  const auto add = [&](std::string_view text) {
    ForEachWord(text, 0, [&](std::string_view word, size_t column) {
      if (block == TLabel::Names) {
        list_.names.emplace_back(word);
      } else if (block == TLabel::Codes) {
        int32_t code = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), code);
        if (error != std::errc() || end != word.data() + word.size()) {
          Fail(line.number, "столбец " + std::to_string(column) + ": код «" + std::string(word) +
                                "» — не целое число");
        }
        list_.codes.push_back(code);
      }
    });
  };
  headProblem_.clear();
  bool atEnd = false;
  while (true) {
    const TPlace lineStart = at;
    // The file's end with the head whole: a head without records yet.
    if (!NextLine(at, line)) {  // the end: a head without records, if it is whole
      atEnd = true;
      break;
    }
    // A head line without its end may still be being written: false, with headRead_ still false.
    if (!line.ended) {  // the head's last line is cut, or still being written
      headProblem_ = "Файл " + path_.string() + " кончается внутри заголовка: строка " +
                     std::to_string(line.number) + " не дописана.";
      return false;
    }
    const TLabel label = LabelOf(line.text);
    if (label == TLabel::Record) {
      // The head ends at the first plotrec, and the scan starts at that line so it reads that
      // record.
      recordsAt_ = lineStart;
      break;
    }
    if (label == TLabel::Info) {
      block = TLabel::Info;
      ForEachWord(AfterLabel(line.text, label), 0, [&](std::string_view word, size_t) {
        // Only the first word of the first plotinf line that has words is taken. A word that is
        // not a whole number of 0 or more is kept for a warning, not a fault.
        if (entriesSaid < 0 && infoWord.empty()) {
          int64_t said = -1;
          const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), said);
          if (error == std::errc() && end == word.data() + word.size() && said >= 0) {
            entriesSaid = said;
          } else {
            infoWord = word;
            infoLine = line.number;
          }
        }
      });
      continue;
    }
    // A label switches the block. Unlabeled lines stay in the current block, so names and codes
    // can run on over several lines.
    if (label != TLabel::None) {
      block = label;
      if (label == TLabel::Codes) codesLine = line.number;
    }
    if (block == TLabel::Names || block == TLabel::Codes) {
      add(AfterLabel(line.text, label));
    }
    // Moved past each head line, so without a plotrec it points just past the head, where records
    // will start once written.
    recordsAt_ = at;
  }
  // Without names, false. A message is kept only when the file ended. A plotrec that comes before
  // any names gives false with no message.
  if (list_.names.empty()) {  // no list (yet)
    if (atEnd) {
      headProblem_ = "Файл " + path_.string() + " кончается внутри заголовка после строки " +
                     std::to_string(at.line - 1) + ": нет перечня переменных (plotalf, plotnum).";
    }
    return false;
  }
  // Names and codes must pair one to one. Without a plotnum label, codesLine is 0.
  if (list_.codes.size() != list_.names.size()) {
    Fail(codesLine, "в перечне " + std::to_string(list_.names.size()) + " имён и " +
                        std::to_string(list_.codes.size()) + " кодов");
  }
  // plotinf counts its own label with the entries.
  headProblems_.clear();
  // Each kind of warning is added at most once per head.
  if (!infoWord.empty()) {
    headProblems_.push_back("Строка " + std::to_string(infoLine) + " файла " + path_.string() +
                            ": plotinf: «" + infoWord + "» — не целое число.");
  }
  // A plotinf of 51 with 50 names agrees, and 52 gives a warning.
  if (entriesSaid >= 0 && entriesSaid - 1 != static_cast<int64_t>(list_.names.size())) {
    headProblems_.push_back("Файл " + path_.string() + ": plotinf называет " +
                            std::to_string(entriesSaid - 1) + " переменных, в перечне их " +
                            std::to_string(list_.names.size()) + ".");
  }
  // Scans start from these warnings; problems_ is set here too, so the warnings show before any
  // scan.
  problems_ = headProblems_;
  headRead_ = true;
  return true;
}

TStripFile::TPlace TStripFile::ScanRecords(TPlace from,
                                           const std::function<bool(const TRecordView&)>& onRecord,
                                           const TProgress& onProgress, bool& stopped) {
  // The head's warnings come first in each scan's problems.
  problems_ = headProblems_;
  endsInsideRecord_ = false;
  stopped = false;
  const size_t entries = list_.names.size();
  std::vector<float> values;
  values.reserve(entries);
  const TValuesRecord record(values);
  TPlace at = from;
  TLine line;
  // lastRecordLine is the line of the last whole record, blamed for a stray unlabeled line after
  // it.
  int64_t nextProgress = at.offset + kProgressStep, lastRecordLine = 0;
  // The values of a line into the record's. A line not yet ended may end in a number still
  // being written: false then instead of a fault.
  const auto take = [&](std::string_view text, bool ended) {
    bool numbers = true;
    ForEachWord(text, 0, [&](std::string_view word, size_t column) {
      const auto value = numbers ? ParseFortranReal(word) : std::nullopt;
      if (!value && numbers && ended) {
        // text may start after the label. Adding its offset makes the column count in the whole
        // line: a word at column 3 of the text after a 9-character label is reported at column 12.
        const auto lead = static_cast<size_t>(text.data() - line.text.data());
        Fail(line.number, "столбец " + std::to_string(column + lead) + ": «" + std::string(word) +
                              "» — не число");
      }
      if (!value) {
        numbers = false;
        return;
      }
      values.push_back(*value);
    });
    return numbers;
  };
  while (true) {
    const TPlace start = at;
    if (!NextLine(at, line)) return start;
    if (at.offset >= nextProgress) {
      nextProgress = at.offset + kProgressStep;
      if (onProgress && !onProgress(at.offset, window_.Size())) {
        stopped = true;
        return start;
      }
    }
    const TLabel label = LabelOf(line.text);
    // Blank lines between records are skipped. A record stops reading once it has its values, so a
    // non-blank unlabeled line here means the last record had more values than the list has
    // entries.
    if (label == TLabel::None) {
      if (line.text.find_first_not_of(" \t") == std::string_view::npos) continue;
      Fail(lastRecordLine > 0 ? lastRecordLine : line.number,
           "в записи plotrec больше " + std::to_string(entries) + " значений");
    }
    // Any other label after the records starts a new list, which is not read.
    if (label != TLabel::Record) {
      Fail(line.number, "новый перечень переменных после записей не читается");
    }
    const int64_t recordLine = line.number;
    values.clear();
    // Whole when every value came on lines that ended: a line without its end may still be
    // being written, and a number cut short may read as another number.
    bool whole = take(AfterLabel(line.text, label), line.ended) && line.ended;
    // Continuation lines are read until the record has a value for every entry.
    while (whole && values.size() < entries) {
      if (!NextLine(at, line)) {
        whole = false;
        break;
      }
      // A new label before all values came means the record is short.
      if (LabelOf(line.text) != TLabel::None) {
        Fail(recordLine, "в записи plotrec " + std::to_string(values.size()) + " значений вместо " +
                             std::to_string(entries));
      }
      whole = take(line.text, line.ended) && line.ended;
    }
    // The record's start is returned, so the next scan rereads it whole.
    if (!whole) {
      // Cut: a calculation still writing it, or a file that ends here.
      problems_.push_back("Файл " + path_.string() + " кончается внутри записи plotrec в строке " +
                          std::to_string(recordLine) + ": прочитаны записи до неё.");
      endsInsideRecord_ = true;
      return start;
    }
    // A line can overshoot: with 3 entries, a first line of 2 values and a second of 2 give 4.
    if (values.size() > entries) {
      Fail(recordLine, "в записи plotrec больше " + std::to_string(entries) + " значений");
    }
    lastRecordLine = recordLine;
    if (!onRecord(record)) {
      stopped = true;
      // The place after this record is returned, so a stopped record is not handed out again.
      return at;
    }
  }
}

// The catalogue needs only the head's list.
std::optional<TCatalogue> TStripFile::Catalogue(const TProgress& progress) {
  if (!ReadHead()) return std::nullopt;
  return BuildCatalogue(list_, progress);
}

std::optional<TCatalogue> TStripFile::FirstCatalogue() { return Catalogue({}); }

// Without a head the request keeps its own order: for three items, 0, 1, 2.
std::vector<size_t> TStripFile::ItemsInFileOrder(const TRequest& request) {
  if (ReadHead()) return ItemsInListOrder(list_, request);
  std::vector<size_t> order;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  return order;
}

std::unique_ptr<TResultReading> TStripFile::Read(const TRequest& request) {
  return std::make_unique<TStripReading>(*this, request);
}

// Only a shrunk or replaced file makes the head be read again. The chunk size is set again after
// every refresh.
TFileWindow::Change TStripFile::Refresh() {
  const TFileWindow::Change change = window_.Refresh(path_);
  if (change == TFileWindow::Change::Shrank || change == TFileWindow::Change::Replaced) {
    headRead_ = false;
  }
  window_.SetChunkSize(kLongestLine);
  return change;
}

// Every line of the given bytes is checked, since title lines come first. Only plotinf and plotalf
// count, and the tenth character is not checked here as it is in LabelOf.
bool LooksLikeStripFile(std::string_view head) {
  for (size_t at = 0; at < head.size();) {
    const size_t end = std::min(head.find('\n', at), head.size());
    const std::string_view line = head.substr(at, end - at);
    if (line.size() >= 9 && line.substr(0, 2) == "  ") {
      const std::string label = AsciiLower(std::string(line.substr(2, 7)));
      if (label == "plotinf" || label == "plotalf") return true;
    }
    at = end + 1;
  }
  return false;
}

}  // namespace telk
