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
// A head larger than this is no head (a real plant's is a few megabytes).
constexpr int64_t kLargestHead = int64_t{1} << 30;
// A block's tag as it stands in the file: its length 4, then the letters.
constexpr unsigned char kData[8] = {0, 0, 0, 4, 'D', 'A', 'T', 'A'};
constexpr unsigned char kEnd[8] = {0, 0, 0, 4, 'E', 'O', 'D', 'S'};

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

 private:
  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TReadProgress& onProgress) override {
    if (!started_) {
      if (!file_.ReadHead()) return true;  // no head yet: nothing to read
      onList(file_.List());
      at_ = file_.Head().DataStart;
      started_ = true;
    }
    bool stopped = false;
    at_ = file_.ScanEdits(at_, onRecord, onProgress, stopped);
    return !stopped;
  }

  TXtvFile& file_;
  bool started_ = false;
  int64_t at_ = 0;
};

}  // namespace

TXtvFile::TXtvFile(const std::filesystem::path& path) : path_(path) {
  if (!window_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
  window_.SetChunkSize(kChunk);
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
  const TXtvHead startBlock = ReadXtvStart({start, first}, name);
  if (startBlock.DataStart > kLargestHead) {
    throw Error("Файл " + name + ": заголовок в " + std::to_string(startBlock.DataStart) +
                " байт - так не бывает.");
  }
  if (size < startBlock.DataStart) return false;  // the head is still being written
  const auto headSize = static_cast<size_t>(startBlock.DataStart);
  window_.SetChunkSize(std::max(kChunk, headSize));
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

int64_t TXtvFile::ScanEdits(int64_t from, const std::function<bool(const TRecordView&)>& onRecord,
                            const TReadProgress& onProgress, bool& stopped) {
  problems_.clear();
  endsInsideRecord_ = false;
  stopped = false;
  const std::string name = path_.string();
  const auto length = static_cast<size_t>(head_.DataLength);
  const auto channels = static_cast<size_t>(head_.DynamicChannels);
  TEditRecord record(head_.RealSize, channels);
  int64_t at = from, nextProgress = from + kProgressStep;
  while (true) {
    const unsigned char* tag = window_.WholeBytes(at, 8);
    if (tag != nullptr && std::memcmp(tag, kEnd, 8) == 0) break;
    if (tag != nullptr && std::memcmp(tag, kData, 8) != 0) {
      throw Error("Файл " + name + ": на смещении " + std::to_string(at) + " блок «" +
                  TagText(tag) + "» вместо записи DATA.");
    }
    const unsigned char* edit = window_.WholeBytes(at, length);
    if (edit == nullptr) {
      if (window_.Size() > at) {  // a part of it: a calculation writing it, or a cut file
        endsInsideRecord_ = true;
        problems_.push_back("Файл " + name + " кончается внутри записи DATA на смещении " +
                            std::to_string(at) + ": прочитаны записи до неё.");
      }
      break;
    }
    if (BigEndian32(edit + 12) != length || BigEndian32(edit + 16) != channels) {
      throw Error("Файл " + name + ": запись DATA на смещении " + std::to_string(at) +
                  " повреждена (длина " + std::to_string(BigEndian32(edit + 12)) + ", значений " +
                  std::to_string(BigEndian32(edit + 16)) + ").");
    }
    record.Point(edit + 20);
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
  // The head's count of edits is rewritten after every edit: it may promise more than the
  // file holds only when the file was cut.
  const int64_t whole = (at - head_.DataStart) / head_.DataLength;
  const unsigned char* points = window_.WholeBytes(head_.PointsOffset, 4);
  const auto promised = points != nullptr ? static_cast<int32_t>(BigEndian32(points)) : 0;
  if (!endsInsideRecord_ && promised > whole) {
    problems_.push_back("Файл " + name + ": в заголовке " + std::to_string(promised) +
                        " записей, целых в файле " + std::to_string(whole) + ".");
  }
  return at;
}

std::optional<TCatalogue> TXtvFile::Catalogue(const std::function<void(int)>& progress,
                                              const std::function<bool()>&) {
  if (!ReadHead()) return std::nullopt;
  return BuildCatalogue(list_, progress);
}

std::optional<TCatalogue> TXtvFile::FirstCatalogue() { return Catalogue({}, {}); }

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
