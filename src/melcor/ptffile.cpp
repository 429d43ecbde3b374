/*
 * Reads a MELCOR plot file through a file window. ReadHead walks the marks before the first row
 * once, taking the byte order from the first word, the `.SP/` name texts and the KEY list.
 * ScanRecords then goes on record by record from a saved offset and switches lists at each KEY
 * block it meets. RowStride checks whether every record after the head is a row of the head list,
 * one length apart. When it is, TPtfReading reads rows as raw pieces at that stride with
 * ReadRowsAt and takes them in order with TakeRawPiece; otherwise ReadOn scans, with BeginScan
 * clearing the problems a scan notes and NoteEnd recording one that met the end inside a record.
 */
#include "melcor/ptffile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "reading/extractionreading.h"
#include "shell/error.h"

namespace telk {
namespace {

// Progress is reported each time reading has moved on 8 MiB (8 << 20 = 8,388,608 bytes) past the
// last report.
constexpr int64_t kProgressStep = 8 << 20;
// How much of the file is read at once when going through its records: a piece that stays in
// the processor's cache is read sooner than a larger one (extract 1.1 times cat, not 1.2).
constexpr size_t kChunk = size_t{256} << 10;
// A record longer than this is no record of a plot file.
constexpr uint32_t kLongestRecord = uint32_t{1} << 30;
// A mark's record: its length word (4), the mark, the length again.
constexpr size_t kMarkBytes = 12;

// Any byte outside printable ASCII (32 to 126) becomes '?', so a mark quoted in an error message
// carries no control or multibyte bytes.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return text;
}

// A row's words where they stand in the file, handed on as they are; the cycle number, an
// integer among the reals, made a real in a copy when it is asked for with others side by side.
class TPtfRow : public TRecordView {
 public:
  // With cycleAsked false the row's bytes are handed out as they stand, and the cycle word keeps
  // its integer bits.
  TPtfRow(TPtfOrder order, bool cycleAsked) : order_(order), cycleAsked_(cycleAsked) {}
  // Resetting copied_ keeps a copy made for the previous row from being handed out for this one.
  void Point(const unsigned char* body, size_t words) {
    body_ = body;
    words_ = words;
    copied_ = 0;
  }
  // An entry beyond the row's words gives NaN rather than reading past the body. The cycle word is
  // converted from its integer; every other word is read as a real in the file's order.
  float Value(int32_t entry) const override {
    if (entry < 0 || static_cast<size_t>(entry) >= words_) {
      return std::numeric_limits<float>::quiet_NaN();
    }
    if (static_cast<size_t>(entry) == TPtfKeys::kCycleWord) return Cycle();
    return order_.Real(body_ + 4 * static_cast<size_t>(entry));
  }
  // Side-by-side values are handed out only when the file's byte order is the machine's; nullptr
  // tells the caller to go through Value.
  const unsigned char* Values(int32_t count) const override {
    const bool native = order_.bigEndian == (std::endian::native == std::endian::big);
    return native ? SideBySide(count) : nullptr;
  }
  const unsigned char* BigEndianValues(int32_t count) const override {
    return order_.bigEndian ? SideBySide(count) : nullptr;
  }

 private:
  // The word is taken as a signed 32-bit integer before becoming a float, so a cycle word holding
  // 1200 gives 1200.0 and not the real those bits would spell.
  float Cycle() const {
    return static_cast<float>(static_cast<int32_t>(order_.Word(body_ + 4 * TPtfKeys::kCycleWord)));
  }
  // When the words asked for stop before the cycle word, or the cycle number is not asked for, the
  // body in the window is returned as it is. Otherwise the first count words are copied and the
  // cycle word is replaced by its real, written back in the file's order. copied_ lets a later
  // call for no more words reuse that copy, while a call for more words copies again.
  const unsigned char* SideBySide(int32_t count) const {
    if (count < 0 || static_cast<size_t>(count) > words_) return nullptr;
    const auto words = static_cast<size_t>(count);
    if (words <= TPtfKeys::kCycleWord || !cycleAsked_) return body_;
    if (copied_ < words) {
      copy_.resize(4 * words_);
      std::memcpy(copy_.data(), body_, 4 * words);
      order_.PutReal(Cycle(), copy_.data() + 4 * TPtfKeys::kCycleWord);
      copied_ = words;
    }
    return copy_.data();
  }

  TPtfOrder order_;
  bool cycleAsked_;
  const unsigned char* body_ = nullptr;
  size_t words_ = 0;
  // Mutable because Values and BigEndianValues are const yet build the copy when first asked.
  mutable std::vector<unsigned char> copy_;
  mutable size_t copied_ = 0;
};

class TPtfReading : public TExtractionReading {
 public:
  // cycleAsked_ is true when any requested item is named CYCLE, which decides whether rows carry a
  // converted copy of the cycle word.
  TPtfReading(TPtfFile& file, const TRequest& request)
      : TExtractionReading(request),
        file_(file),
        cycleAsked_(std::ranges::any_of(
            request.RequestItems, [](const TQuerydata& item) { return item.Name == "CYCLE"; })) {}

  // Every record after the head a row of its list, at one stride: the rows of items that
  // are words one after another lie ready in the file (their cycle numbers made reals).
  bool RawRows() override {
    // The raw path is taken only as the first thing read: once Start has run, by ReadOn or an
    // earlier call, this returns false. It also needs a little-endian machine, a nonzero RowStride
    // and an extraction whose OneRunStart is not negative. On success BeginScan clears the
    // problems of any earlier scan.
    if (started_ || !Start()) return false;
    const size_t stride = file_.RowStride();
    if (std::endian::native != std::endian::little || stride == 0 ||
        Extraction().OneRunStart() < 0) {
      return false;
    }
    raw_ = true;
    stride_ = stride;
    columns_ = Extraction().ColumnsInRecord();
    file_.BeginScan();
    return true;
  }

  // A piece holds at least one row even when pieceBytes is smaller than a stride. For a stride of
  // 4020 bytes and 1 MiB pieces this gives 260 rows, 1,045,200 bytes.
  size_t RawRoomBytes(size_t pieceBytes) const override {
    return RowsInPiece(pieceBytes) * stride_;
  }

  // Piece seq starts seq whole pieces past the first row, so pieces can be read in any order.
  // Before RawRows has succeeded, an empty piece comes back.
  TRawPiece ReadRawPiece(size_t seq, size_t pieceBytes, unsigned char* room) const override {
    if (!raw_) return {};
    const size_t rows = RowsInPiece(pieceBytes);
    return file_.ReadRowsAt(file_.RowsStart() + static_cast<int64_t>(seq * rows * stride_), room,
                            rows);
  }

  // Pieces have to be taken in sequence, because at_ advances by each piece's rows times the
  // stride and is what progress and NoteEnd report. A cancel through onProgress marks the
  // extraction incomplete and stops. A piece marked last ends the scan and notes a cut row.
  bool TakeRawPiece(const unsigned char* room, TRawPiece& piece, TRawRows& rows,
                    const TProgress& onProgress) override {
    if (!raw_ || !Extraction().Result().completed) return false;
    if (at_ >= nextProgress_) {
      nextProgress_ = at_ + kProgressStep;
      if (onProgress && !onProgress(at_, file_.Size())) {
        Extraction().Result().completed = false;
        return false;
      }
    }
    const TPtfOrder order = file_.Order();
    rows.bigEndian = order.bigEndian;
    rows.SetColumns(columns_);
    // Times start kRowTimeAt bytes into a row, past the 12-byte mark record and the row record's
    // leading length word.
    TakeRowsAtStride(
        room + TPtfFile::kRowTimeAt, piece.rows, stride_,
        [&](const unsigned char* time) { return order.Real(time); }, rows);
    at_ += static_cast<int64_t>(piece.rows * stride_);
    if (piece.last) file_.NoteEnd(at_, piece.cut);
    return true;
  }

 private:
  // Reads the head and shows its list; false while it is not wholly written.
  bool Start() {
    if (!file_.ReadHead()) return false;
    list_ = file_.HeadList();
    SeeList(*list_);
    // at_ starts equal to nextProgress_, so the first piece taken reports progress at once.
    at_ = nextProgress_ = file_.RowsStart();
    started_ = true;
    return true;
  }

  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TProgress& onProgress) override {
    // A head not yet wholly written is not a stop: returning true lets the caller try again as the
    // file grows.
    if (!started_ && !Start()) return true;  // no head yet: nothing to read
    bool stopped = false;
    // at_ keeps where the scan ended, at the mark of a record not wholly written or at the file's
    // end, so the next ReadOn goes on from there. list_ follows any KEY block met on the way.
    at_ = file_.ScanRecords(at_, list_, cycleAsked_, onList, onRecord, onProgress, stopped);
    return !stopped;
  }

  TPtfFile& file_;
  std::shared_ptr<const TPtfFile::TList> list_;
  bool cycleAsked_;
  size_t RowsInPiece(size_t pieceBytes) const { return std::max<size_t>(1, pieceBytes / stride_); }

  TRawLayout columns_;
  bool started_ = false, raw_ = false;
  size_t stride_ = 0;
  int64_t at_ = 0, nextProgress_ = 0;
};

}  // namespace

TPtfFile::TPtfFile(const std::filesystem::path& path) : path_(path) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  // Refresh puts this chunk size back after records longer than it have grown it.
  window_.SetChunkSize(kChunk);
}

void TPtfFile::Fail(int64_t at, const std::string& what) const {
  throw Error("Файл " + path_.string() + ", смещение " + std::to_string(at) + ": " + what + ".");
}

// A length above 1 GiB throws, while a record reaching past the current end returns false, as in a
// file still being written. The trailing word is read only once the whole record is known to lie
// within the file.
bool TPtfFile::RecordAt(int64_t at, TRecord& record) {
  const unsigned char* lead = window_.WholeBytes(at, 4);
  if (lead == nullptr) return false;
  record.at = at;
  record.length = order_.Word(lead);
  if (record.length > kLongestRecord) {
    Fail(at, "запись длиной " + std::to_string(record.length) + " байт - так не бывает");
  }
  if (record.End() > window_.Size()) return false;
  const unsigned char* trail = window_.WholeBytes(record.at + 4 + record.length, 4);
  if (trail == nullptr) return false;
  if (order_.Word(trail) != record.length) {
    Fail(at, "длины записи в её начале и конце не совпадают (" + std::to_string(record.length) +
                 " и " + std::to_string(order_.Word(trail)) + ")");
  }
  return true;
}

std::string TPtfFile::BodyText(const TRecord& record) {
  // A body that, with 64 bytes added, exceeds the 256 KB chunk grows the window's chunk so
  // WholeBytes can return the body in one piece.
  if (record.length + size_t{64} > kChunk) window_.SetChunkSize(record.length + size_t{64});
  const unsigned char* body = window_.WholeBytes(record.Body(), record.length);
  if (body == nullptr) Fail(record.at, "запись не читается");
  return std::string(reinterpret_cast<const char*>(body), record.length);
}

// Only a four-byte record is a mark; a record of any other length where a mark is due throws
// rather than returning false.
bool TPtfFile::MarkAt(int64_t at, TRecord& record, std::string& mark) {
  if (!RecordAt(at, record)) return false;
  if (record.length != 4) {
    Fail(at,
         "запись в " + std::to_string(record.length) + " байт там, где ждётся метка из 4 знаков");
  }
  mark = BodyText(record);
  return true;
}

// The five records come in order: counts, names, first columns, units and column indices. A cut
// anywhere returns false and leaves list untouched, so the block is read again from its start on
// the next try.
bool TPtfFile::ReadKeys(int64_t at, int64_t& next, std::shared_ptr<const TList>& list) {
  TPtfKeyRecords records;
  std::string* parts[] = {&records.counts, &records.names, &records.firsts, &records.units,
                          &records.indices};
  TRecord record;
  next = at;
  for (std::string* part : parts) {
    if (!RecordAt(next, record)) return false;
    *part = BodyText(record);
    next = record.End();
  }
  // Named by its mark, where a reader of the file sees it begin.
  const std::string where =
      "Файл " + path_.string() + ": блок KEY на смещении " + std::to_string(at - kMarkBytes);
  // at is the end of the `KEY ` mark's record, so at - kMarkBytes in the message is that mark's
  // own offset.
  list = std::make_shared<const TList>(ReadPtfKeys(records, order_, where));
  return true;
}

TPtfFile::TUnit TPtfFile::UnitAt(int64_t at, int64_t& next, TRecord& data,
                                 std::shared_ptr<const TList>& keys, std::string& text) {
  TRecord mark;
  std::string name;
  if (!MarkAt(at, mark, name)) return TUnit::Cut;
  if (name == ".TR/") {
    if (!RecordAt(mark.End(), data)) return TUnit::Cut;
    next = data.End();
    return TUnit::Row;
  }
  if (name == ".SP/") {
    if (!RecordAt(mark.End(), data)) return TUnit::Cut;
    text = BodyText(data);
    next = data.End();
    return TUnit::Text;
  }
  if (name != "./*/") Fail(at, "неизвестная метка «" + Printable(name) + "»");
  TRecord block;
  if (!MarkAt(mark.End(), block, name)) return TUnit::Cut;
  if (name == "TITL") {
    if (!RecordAt(block.End(), data)) return TUnit::Cut;
    next = data.End();
    return TUnit::Title;
  }
  if (name != "KEY ") Fail(block.at, "неизвестный блок «" + Printable(name) + "»");
  return ReadKeys(block.End(), next, keys) ? TUnit::Keys : TUnit::Cut;
}

// headRead_ makes later calls return at once until Refresh sees the file shrink or be replaced.
// The problem text and the names are cleared first so a reread starts fresh.
bool TPtfFile::ReadHead() {
  if (headRead_) return true;
  headProblem_.clear();
  names_ = {};
  const std::string name = path_.string();
  const unsigned char* first = window_.WholeBytes(0, 4);
  if (first == nullptr) {
    headProblem_ = "Файл " + name + " кончается внутри заголовка: в нём нет и первой записи.";
    return false;
  }
  order_.bigEndian = false;
  // The first record is a mark, so its length word must read 4. Bytes 04 00 00 00 do so
  // little-endian and 00 00 00 04 only big-endian; anything that reads 4 in neither order is no
  // plot file.
  if (order_.Word(first) != 4) order_.bigEndian = true;
  if (order_.Word(first) != 4) throw Error("Файл " + name + ": это не файл MELCOR.");
  std::shared_ptr<const TList> list;
  int64_t at = 0;
  // Each unit before the first row is read in turn: texts go to names_, each KEY block (a later
  // one too) replaces list, and a title is passed over.
  while (true) {
    if (at >= window_.Size()) {
      if (list) break;  // a head without rows yet
      headProblem_ = "Файл " + name + " кончается внутри заголовка после смещения " +
                     std::to_string(at) + ": нет блока KEY (перечня переменных).";
      return false;
    }
    int64_t next = at;
    TRecord data;
    std::string text;
    const TUnit unit = UnitAt(at, next, data, list, text);
    if (unit == TUnit::Cut) {
      headProblem_ = "Файл " + name + " кончается внутри заголовка: запись на смещении " +
                     std::to_string(at) + " не дописана.";
      return false;
    }
    if (unit == TUnit::Row) {
      if (!list) Fail(at, "запись .TR/ до блока KEY");
      break;
    }
    if (unit == TUnit::Text) names_.Add(text);
    at = next;
  }
  // rowsAt_ is the first `.TR/` mark's offset, or the file's end for a head without rows.
  rowsAt_ = at;
  headList_ = list;
  wordOf_.clear();
  const std::vector<std::string>& words = list->keys.names;
  // Going from the last word to the first leaves the first word of any repeated name in wordOf_.
  for (size_t w = words.size(); w-- > 0;) wordOf_[words[w]] = w;
  headRead_ = true;
  return true;
}

int64_t TPtfFile::ScanRecords(int64_t from, std::shared_ptr<const TList>& list, bool cycleAsked,
                              const std::function<void(const TListView&)>& onList,
                              const std::function<bool(const TRecordView&)>& onRecord,
                              const TProgress& onProgress, bool& stopped) {
  // BeginScan clears the problems of an earlier scan, so Problems tells only of the latest one.
  BeginScan();
  stopped = false;
  TPtfRow row(order_, cycleAsked);
  // The first progress report comes only after 8 MiB have been read past `from`.
  int64_t at = from, nextProgress = from + kProgressStep;
  // A row's first bytes as a row of the list begins: its mark, its record's length.
  unsigned char rowLead[kMarkBytes + 4];
  // These are the 16 bytes a row of the current list begins with, in the file's byte order: mark
  // length 4, `.TR/`, 4 again, then the row's length (4000 for a list of 1000 words). PutReal
  // writes each integer's bits through bit_cast. The lead is rebuilt after each KEY block, since
  // the row length changes with the list.
  const auto expectRows = [&] {
    order_.PutReal(std::bit_cast<float>(uint32_t{4}), rowLead);
    std::memcpy(rowLead + 4, ".TR/", 4);
    order_.PutReal(std::bit_cast<float>(uint32_t{4}), rowLead + 8);
    order_.PutReal(std::bit_cast<float>(static_cast<uint32_t>(4 * list->keys.names.size())),
                   rowLead + kMarkBytes);
  };
  expectRows();
  while (at < window_.Size()) {
    if (at >= nextProgress) {
      nextProgress = at + kProgressStep;
      if (onProgress && !onProgress(at, window_.Size())) {
        stopped = true;
        return at;
      }
    }
    // The usual record, a whole row of the list, taken at once; anything else record by record.
    const size_t words = list->keys.names.size();
    // For 1000 words a row spans 12 + 8 + 4000 = 4020 bytes: the mark record, the row's two length
    // words and its body.
    const int64_t rowEnd = at + static_cast<int64_t>(kMarkBytes + 8 + 4 * words);
    if (rowEnd <= window_.Size()) {
      const unsigned char* lead = window_.WholeBytes(at, sizeof rowLead);
      if (lead != nullptr && std::memcmp(lead, rowLead, sizeof rowLead) == 0) {
        if (4 * words + size_t{64} > kChunk) window_.SetChunkSize(4 * words + size_t{64});
        const unsigned char* body =
            window_.WholeBytes(at + static_cast<int64_t>(sizeof rowLead), 4 * words + 4);
        // The trailing length word must also match before the row is taken. Otherwise the record
        // goes the slower way through UnitAt, which throws on a damaged one.
        if (body != nullptr && order_.Word(body + 4 * words) == 4 * words) {
          row.Point(body, words);
          // at moves past the row before onRecord is called, so a stop returns the offset after
          // the row just given.
          at = rowEnd;
          if (!onRecord(row)) {
            stopped = true;
            return at;
          }
          continue;
        }
      }
    }
    int64_t next = at;
    TRecord data;
    std::string text;
    std::shared_ptr<const TList> keys;
    const TUnit unit = UnitAt(at, next, data, keys, text);
    if (unit == TUnit::Cut) {
      // Returning the cut record's mark offset makes the next scan read that record again once it
      // is wholly written.
      NoteEnd(at, true);
      return at;
    }
    // Titles and texts met here are passed over; the text names stay those of the head.
    if (unit == TUnit::Keys) {
      list = std::move(keys);
      onList(*list);
      expectRows();
    } else if (unit == TUnit::Row) {
      const size_t words = list->keys.names.size();
      // A row read the slow way must still have the current list's length, or this throws.
      if (data.length != 4 * words) {
        Fail(data.at, "запись .TR/ в " + std::to_string(data.length) + " байт, а по блоку KEY их " +
                          std::to_string(4 * words));
      }
      if (data.length + size_t{64} > kChunk) window_.SetChunkSize(data.length + size_t{64});
      row.Point(window_.WholeBytes(data.Body(), data.length), words);
      if (!onRecord(row)) {
        stopped = true;
        return next;
      }
    }
    at = next;
  }
  NoteEnd(at, false);
  return at;
}

// This also returns 0 while the head is not wholly read.
size_t TPtfFile::RowStride() {
  if (!ReadHead()) return 0;
  const uint32_t body = 4 * static_cast<uint32_t>(headList_->keys.names.size());
  const size_t stride = kMarkBytes + 8 + body;
  const int64_t span = window_.Size() - rowsAt_;
  // rows counts the whole strides between the first row and the file's end.
  const auto rows = static_cast<size_t>(span / static_cast<int64_t>(stride));
  // A row's first words as they stand: its mark, its record's length.
  const auto rowStarts = [&](int64_t at, size_t bytes) {
    unsigned char lead[kMarkBytes + 4];
    const size_t got = window_.ReadInto(at, lead, std::min(bytes, sizeof lead));
    unsigned char want[sizeof lead];
    const TPtfOrder order = order_;
    const auto put = [&](size_t k, uint32_t word) {
      order.PutReal(std::bit_cast<float>(word), want + k);
    };
    put(0, 4);
    std::memcpy(want + 4, ".TR/", 4);
    put(8, 4);
    put(12, body);
    // Only as many bytes as the file holds, up to 16, are compared, and all of them must be there.
    // A row still being written therefore passes when its present bytes look like a row's start.
    return std::memcmp(lead, want, got) == 0 && got == std::min(bytes, sizeof lead);
  };
  // The last whole row, a few rows between, and what follows the last: a row of another
  // length or a block anywhere moves every later row off the stride.
  const size_t probes = std::min<size_t>(rows, 16);
  // With 1000 rows and 16 probes, r runs 61, 124, ... up to 999, the last whole row. Each probe
  // checks the row's lead and its trailing length word. With no whole rows, nothing is probed.
  for (size_t p = 1; p <= probes; ++p) {
    const size_t r = rows * p / probes - 1;
    const int64_t at = rowsAt_ + static_cast<int64_t>(r * stride);
    unsigned char trail[4];
    if (!rowStarts(at, kMarkBytes + 4) ||
        window_.ReadInto(at + static_cast<int64_t>(stride) - 4, trail, 4) != 4 ||
        order_.Word(trail) != body) {
      return 0;
    }
  }
  // Whatever lies past the last whole row, such as part of a row being written, must begin as a
  // row does; when nothing is left, the check passes.
  const int64_t rest = span - static_cast<int64_t>(rows * stride);
  if (rest > 0 &&
      !rowStarts(rowsAt_ + static_cast<int64_t>(rows * stride), static_cast<size_t>(rest))) {
    return 0;
  }
  return stride;
}

// This changes no member: it reads with ReadInto into the caller's room.
TRawPiece TPtfFile::ReadRowsAt(int64_t at, unsigned char* room, size_t capacity) const {
  const size_t words = headList_->keys.names.size();
  const size_t stride = kMarkBytes + 8 + 4 * words;
  const size_t got = window_.ReadInto(at, room, capacity * stride);
  TRawPiece piece;
  // The loop stops at the first row not wholly read. last is set when fewer than capacity whole
  // rows came, and cut when some bytes of a further row did. Exactly capacity rows leave last
  // false even at the file's end, and the next piece then comes back empty and last.
  for (; piece.rows < capacity; ++piece.rows) {
    const size_t offset = piece.rows * stride;
    const size_t available = got > offset ? got - offset : 0;
    if (available < stride) {
      piece.last = true;
      piece.cut = available > 0;
      break;
    }
    unsigned char* row = room + offset;
    const auto rowAt = at + static_cast<int64_t>(offset);
    if (order_.Word(row) != 4 || std::memcmp(row + 4, ".TR/", 4) != 0 ||
        order_.Word(row + 8) != 4 || order_.Word(row + 12) != 4 * words ||
        order_.Word(row + stride - 4) != 4 * words) {
      Fail(rowAt, "здесь ожидалась запись .TR/ из " + std::to_string(4 * words) + " байт");
    }
    // Each row's cycle word is rewritten in place as a real in the file's byte order, so the piece
    // holds reals only.
    unsigned char* cycle = row + kRowTimeAt + 4 * TPtfKeys::kCycleWord;
    order_.PutReal(static_cast<float>(static_cast<int32_t>(order_.Word(cycle))), cycle);
  }
  return piece;
}

void TPtfFile::BeginScan() {
  problems_.clear();
  endsInsideRecord_ = false;
}

// A scan that reached the file's end on a record boundary notes nothing.
void TPtfFile::NoteEnd(int64_t at, bool insideRecord) {
  if (!insideRecord) return;
  // A part of a record: a calculation writing it, or a cut file.
  endsInsideRecord_ = true;
  problems_.push_back("Файл " + path_.string() + " кончается внутри записи на смещении " +
                      std::to_string(at) + ": прочитаны записи до неё.");
}

std::optional<TCatalogue> TPtfFile::Catalogue(const TProgress& progress) {
  if (!ReadHead()) return std::nullopt;
  std::shared_ptr<const TList> list = headList_;
  // ScanRecords moves list on to the last KEY block's list, and it also resets Problems. The
  // callbacks take nothing, and a cancel through progress gives no catalogue.
  if (RowStride() == 0) {  // lists change, or the records are damaged: the last list read
    bool stopped = false;
    ScanRecords(
        rowsAt_, list, false, [](const TListView&) {}, [](const TRecordView&) { return true; },
        progress, stopped);
    if (stopped) return std::nullopt;
  }
  return BuildCatalogue(*list, progress);
}

std::optional<TCatalogue> TPtfFile::FirstCatalogue() {
  if (!ReadHead()) return std::nullopt;
  // This uses only the head's list, with no scan and no progress.
  return BuildCatalogue(*headList_);
}

std::vector<size_t> TPtfFile::ItemsInFileOrder(const TRequest& request) {
  // Without a head yet, the request's own order is kept: 0, 1, 2 and so on.
  if (ReadHead()) return ItemsInListOrder(*headList_, request);
  std::vector<size_t> order;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  return order;
}

std::optional<TVariableNote> TPtfFile::Describe(const std::string& name) {
  if (!ReadHead()) return std::nullopt;
  const auto found = wordOf_.find(name);
  if (found == wordOf_.end()) return std::nullopt;
  static constexpr const char* kLeading[TPtfKeys::kLeadingWords] = {
      "время", "шаг по времени", "время счёта процессора", "номер цикла"};
  const TPtfKeys& keys = headList_->keys;
  const size_t w = found->second;
  // The leading words get the fixed descriptions above, with their units.
  if (w < TPtfKeys::kLeadingWords) return TVariableNote{kLeading[w], keys.units[w]};
  std::string description;
  // For a column with an index, the name ends in "." and the index: "CVH-P.12" gives the key
  // "CVH-P" and index 12 for NameOf. A column with index 0, or with no name found, gets an empty
  // description but keeps its unit.
  if (const int32_t index = keys.indices[w]; index != 0) {
    const std::string suffix = "." + std::to_string(index);
    const std::string named = names_.NameOf(name.substr(0, name.size() - suffix.size()), index);
    if (!named.empty()) description = name + " — " + named;
  }
  return TVariableNote{description, keys.units[w]};
}

std::unique_ptr<TResultReading> TPtfFile::Read(const TRequest& request) {
  // The reading holds a reference to this file, which must outlive it.
  return std::make_unique<TPtfReading>(*this, request);
}

TFileWindow::Change TPtfFile::Refresh() {
  const TFileWindow::Change change = window_.Refresh(path_);
  // A file that only grew keeps its head, and readings go on from where they stopped. A shrunk or
  // replaced file has its head read again on next use.
  if (change == TFileWindow::Change::Shrank || change == TFileWindow::Change::Replaced) {
    headRead_ = false;
  }
  window_.SetChunkSize(kChunk);
  return change;
}

bool LooksLikePtf(std::string_view head) {
  if (head.size() < kMarkBytes || head.substr(4, 4) != "./*/") return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(head.data());
  return TPtfOrder{false}.Word(bytes) == 4 || TPtfOrder{true}.Word(bytes) == 4;
}

}  // namespace telk
