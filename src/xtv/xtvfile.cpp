#include "xtv/xtvfile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "reading/extractionreading.h"
#include "shell/bigendian.h"
#include "shell/error.h"

namespace telk {
namespace {

constexpr int64_t kProgressStep = 8 << 20;
// How much of the file is read at once when going through its edits.
constexpr size_t kChunk = size_t{1} << 20;
// How much is read for the start block: the head's length is in it, and the head is read as a
// whole after it (a head of thousands of channels is some 80 KB; fresh memory is not free).
constexpr size_t kStartChunk = size_t{64} << 10;
// A head larger than this is no head (a real plant's is a few megabytes).
constexpr int64_t kLargestHead = int64_t{1} << 30;
// A block's tag as it stands in the file: its length 4, then the letters.
constexpr unsigned char kData[8] = {0, 0, 0, 4, 'D', 'A', 'T', 'A'};
constexpr unsigned char kEnd[8] = {0, 0, 0, 4, 'E', 'O', 'D', 'S'};
// Where an edit's values (the time first) begin: after its tag, length and counts.
constexpr size_t kValuesAt = 20;

std::string TagText(const unsigned char* p) {
  std::string tag(reinterpret_cast<const char*>(p + 4), 4);
  for (char& c : tag) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';
  }
  return tag;
}

// An edit's values where they stand in the file: 4-byte reals handed on as they are (big-
// endian), 8-byte ones turned into this machine's 4-byte reals only as far as asked.
class TEditRecord : public TRecordView {
 public:
  TEditRecord(int32_t realSize, size_t channels) : realSize_(realSize), channels_(channels) {}
  void Point(const unsigned char* values) {
    values_ = values;
    decoded_ = 0;
  }
  float Value(int32_t entry) const override {
    if (entry < 0 || static_cast<size_t>(entry) >= channels_) {
      return std::numeric_limits<float>::quiet_NaN();
    }
    return Decode(static_cast<size_t>(entry));
  }
  const unsigned char* Values(int32_t count) const override {
    if (realSize_ == 4 || count < 0 || static_cast<size_t>(count) > channels_) return nullptr;
    floats_.resize(channels_);
    for (; decoded_ < static_cast<size_t>(count); ++decoded_) floats_[decoded_] = Decode(decoded_);
    return reinterpret_cast<const unsigned char*>(floats_.data());
  }
  const unsigned char* BigEndianValues(int32_t count) const override {
    return realSize_ == 4 && count >= 0 && static_cast<size_t>(count) <= channels_ ? values_
                                                                                   : nullptr;
  }

 private:
  float Decode(size_t k) const {
    return realSize_ == 4 ? std::bit_cast<float>(BigEndian32(values_ + 4 * k))
                          : static_cast<float>(std::bit_cast<double>(BigEndian64(values_ + 8 * k)));
  }

  int32_t realSize_;
  size_t channels_;
  const unsigned char* values_ = nullptr;
  mutable std::vector<float> floats_;
  mutable size_t decoded_ = 0;
};

class TXtvReading : public TExtractionReading {
 public:
  TXtvReading(TXtvFile& file, const TRequest& request) : TExtractionReading(request), file_(file) {}

  // An edit holds the time and then every channel as reals of the file's size: with 4-byte
  // ones, on a machine whose order the values are turned into as they are taken, the rows
  // of items that are channels one after another, taken as they are, lie ready in the file.
  bool RawRows() override {
    if (started_ || !Start()) return false;
    if (std::endian::native != std::endian::little || file_.Head().RealSize != 4 ||
        Extraction().OneRunStart() < 0) {
      return false;
    }
    raw_ = true;
    columns_ = Extraction().ColumnsInRecord();
    file_.BeginScan();
    return true;
  }

  size_t RawRoomBytes(size_t pieceBytes) const override {
    return EditsInPiece(pieceBytes) * EditLength();
  }

  TRawPiece ReadRawPiece(size_t seq, size_t pieceBytes, unsigned char* room) const override {
    if (!raw_) return {};
    const size_t edits = EditsInPiece(pieceBytes);
    const int64_t at = file_.Head().DataStart + static_cast<int64_t>(seq * edits * EditLength());
    return file_.ReadEditsAt(at, room, edits);
  }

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
    rows.bigEndian = true;
    rows.SetColumns(columns_);
    TakeRowsAtStride(
        room + kValuesAt, piece.rows, EditLength(),
        [](const unsigned char* time) { return std::bit_cast<float>(BigEndian32(time)); }, rows);
    at_ += static_cast<int64_t>(piece.rows * EditLength());
    if (piece.last) file_.NoteEnd(at_, piece.cut);
    return true;
  }

 private:
  // Reads the head and shows its list; false while it is not wholly written.
  bool Start() {
    if (!file_.ReadHead()) return false;
    SeeList(file_.List());
    at_ = nextProgress_ = file_.Head().DataStart;
    started_ = true;
    return true;
  }

  bool ReadOn(const std::function<void(const TListView&)>&,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TProgress& onProgress) override {
    if (!started_ && !Start()) return true;  // no head yet: nothing to read
    bool stopped = false;
    at_ = file_.ScanEdits(at_, onRecord, onProgress, stopped);
    return !stopped;
  }

  size_t EditLength() const { return static_cast<size_t>(file_.Head().DataLength); }
  size_t EditsInPiece(size_t pieceBytes) const {
    return std::max<size_t>(1, pieceBytes / EditLength());
  }

  TXtvFile& file_;
  TRawLayout columns_;
  bool started_ = false, raw_ = false;
  int64_t at_ = 0, nextProgress_ = 0;
};

}  // namespace

TXtvFile::TXtvFile(const std::filesystem::path& path) : path_(path) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  window_.SetChunkSize(kStartChunk);
}

bool TXtvFile::ReadHead() {
  if (headRead_) return true;
  const std::string name = path_.string();
  const int64_t size = window_.Size();
  const auto first = static_cast<size_t>(std::min<int64_t>(size, 4096));
  const unsigned char* start = window_.WholeBytes(0, first);
  if (start == nullptr || !LooksLikeXtv({start, first})) {
    throw Error("Файл " + name + ": это не файл XTV.");
  }
  const TXtvHead startBlock =
      ReadXtvStart({start, first}, name, static_cast<int64_t>(first) == size);
  if (startBlock.DataStart > kLargestHead) {
    throw Error("Файл " + name + ": заголовок в " + std::to_string(startBlock.DataStart) +
                " байт - так не бывает.");
  }
  if (size < startBlock.DataStart) {  // the head is cut, or still being written
    headProblem_ = "Файл " + name + " кончается внутри заголовка: его " + std::to_string(size) +
                   " байт, а записи обещаны со смещения " + std::to_string(startBlock.DataStart) +
                   ".";
    return false;
  }
  headProblem_.clear();
  const auto headSize = static_cast<size_t>(startBlock.DataStart);
  window_.SetChunkSize(std::max(kStartChunk, headSize));
  const unsigned char* bytes = window_.WholeBytes(0, headSize);
  if (bytes == nullptr) return false;
  head_ = ReadXtvHead({bytes, headSize}, name);
  window_.SetChunkSize(std::max<size_t>(kChunk, static_cast<size_t>(head_.DataLength)));
  list_.names = &head_.Channels;
  channelOf_.clear();
  for (size_t c = head_.Channels.size(); c-- > 0;) channelOf_[head_.Channels[c]] = c;
  headRead_ = true;
  return true;
}

bool TXtvFile::IsEnd(const unsigned char* bytes, size_t available, int64_t at) const {
  if (available >= 8 && std::memcmp(bytes, kEnd, 8) == 0) return true;
  if (available >= 8 && std::memcmp(bytes, kData, 8) != 0) {
    throw Error("Файл " + path_.string() + ": на смещении " + std::to_string(at) + " блок «" +
                TagText(bytes) + "» вместо записи DATA.");
  }
  const auto length = static_cast<size_t>(head_.DataLength);
  const auto channels = static_cast<size_t>(head_.DynamicChannels);
  if (available >= length &&
      (BigEndian32(bytes + 12) != length || BigEndian32(bytes + 16) != channels)) {
    throw Error("Файл " + path_.string() + ": запись DATA на смещении " + std::to_string(at) +
                " повреждена (длина " + std::to_string(BigEndian32(bytes + 12)) + ", значений " +
                std::to_string(BigEndian32(bytes + 16)) + ").");
  }
  return false;
}

void TXtvFile::NoteEnd(int64_t at, bool insideEdit) {
  const std::string name = path_.string();
  if (insideEdit) {  // a part of it: a calculation writing it, or a cut file
    endsInsideRecord_ = true;
    problems_.push_back("Файл " + name + " кончается внутри записи DATA на смещении " +
                        std::to_string(at) + ": прочитаны записи до неё.");
  }
  // The head's count of edits is rewritten after every edit: it may promise more than the
  // file holds only when the file was cut.
  const int64_t whole = (at - head_.DataStart) / head_.DataLength;
  const unsigned char* points = window_.WholeBytes(head_.PointsOffset, 4);
  const auto promised = points != nullptr ? static_cast<int32_t>(BigEndian32(points)) : 0;
  if (!endsInsideRecord_ && promised > whole) {
    problems_.push_back("Файл " + name + ": в заголовке " + std::to_string(promised) +
                        " записей, целых в файле " + std::to_string(whole) + ".");
  }
}

int64_t TXtvFile::ScanEdits(int64_t from, const std::function<bool(const TRecordView&)>& onRecord,
                            const TProgress& onProgress, bool& stopped) {
  BeginScan();
  stopped = false;
  const auto length = static_cast<size_t>(head_.DataLength);
  TEditRecord record(head_.RealSize, static_cast<size_t>(head_.DynamicChannels));
  int64_t at = from, nextProgress = from + kProgressStep;
  while (true) {
    const unsigned char* edit = window_.WholeBytes(at, length);
    if (edit == nullptr) {  // fewer bytes than an edit: the end block, or the file's end
      const int64_t left = std::max<int64_t>(window_.Size() - at, 0);
      const auto available = static_cast<size_t>(std::min<int64_t>(left, 8));
      const unsigned char* tag = available > 0 ? window_.WholeBytes(at, available) : nullptr;
      if (tag != nullptr && IsEnd(tag, available, at)) break;
      NoteEnd(at, window_.Size() > at);
      return at;
    }
    if (IsEnd(edit, length, at)) break;
    record.Point(edit + kValuesAt);
    at += head_.DataLength;
    if (!onRecord(record)) {
      stopped = true;
      return at;
    }
    if (at >= nextProgress) {
      nextProgress = at + kProgressStep;
      if (onProgress && !onProgress(at, window_.Size())) {
        stopped = true;
        return at;
      }
    }
  }
  NoteEnd(at, false);
  return at;
}

void TXtvFile::BeginScan() {
  problems_.clear();
  endsInsideRecord_ = false;
}

TRawPiece TXtvFile::ReadEditsAt(int64_t at, unsigned char* room, size_t capacity) const {
  const auto length = static_cast<size_t>(head_.DataLength);
  const size_t got = window_.ReadInto(at, room, capacity * length);
  TRawPiece piece;
  for (; piece.rows < capacity; ++piece.rows) {
    const size_t offset = piece.rows * length;
    const size_t available = got > offset ? got - offset : 0;
    const int64_t here = at + static_cast<int64_t>(offset);
    if (IsEnd(room + offset, available, here)) {
      piece.last = true;
      break;
    }
    if (available < length) {
      piece.last = true;
      piece.cut = available > 0;
      break;
    }
  }
  return piece;
}

std::optional<TCatalogue> TXtvFile::Catalogue(const TProgress& progress) {
  if (!ReadHead()) return std::nullopt;
  return BuildCatalogue(list_, progress);
}

std::optional<TCatalogue> TXtvFile::FirstCatalogue() { return Catalogue({}); }

std::vector<size_t> TXtvFile::ItemsInFileOrder(const TRequest& request) {
  if (ReadHead()) return ItemsInListOrder(list_, request);
  std::vector<size_t> order;
  for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  return order;
}

std::optional<TVariableNote> TXtvFile::Describe(const std::string& name) {
  if (!ReadHead()) return std::nullopt;
  const auto found = channelOf_.find(name);
  if (found == channelOf_.end()) return std::nullopt;
  const size_t variable = head_.ChannelVariable[found->second];
  if (variable == kNoVariable) return TVariableNote{"время", "s"};
  return TVariableNote{head_.Variables[variable].Label, head_.Variables[variable].Unit,
                       head_.Units == "SI"};
}

std::unique_ptr<TResultReading> TXtvFile::Read(const TRequest& request) {
  return std::make_unique<TXtvReading>(*this, request);
}

TFileWindow::Change TXtvFile::Refresh() {
  const TFileWindow::Change change = window_.Refresh(path_);
  if (change == TFileWindow::Change::Shrank || change == TFileWindow::Change::Replaced) {
    headRead_ = false;
  }
  return change;
}

}  // namespace telk
