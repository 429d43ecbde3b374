#include "plotfile/plotfile.h"

#include <algorithm>
#include <cstring>

#include "shell/trim.h"

namespace telk {
namespace {

constexpr size_t kLabelBytes = 7;
constexpr int64_t kProgressStep = 8 << 20;
// A list of a million variables: a longer one (or a damaged length) is read in pieces.
constexpr size_t kLongestListChunk = size_t{16} << 20;

bool IsLabel(const unsigned char* window, const char* label) {
  return std::memcmp(window, label, kLabelBytes) == 0;
}

bool IsLabelIgnoringCase(const unsigned char* window, const char* label) {
  for (size_t i = 0; i < kLabelBytes; ++i) {
    unsigned char c = window[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if (c != static_cast<unsigned char>(label[i])) return false;
  }
  return true;
}

std::string Offset(int64_t position) { return std::to_string(position); }

}  // namespace

std::string TVariableList::Name(int32_t index) const {
  const unsigned char* bytes = file_->window_.Bytes(namesAt_ + 8 + 8 * int64_t{index}, 8);
  const size_t length = strnlen(reinterpret_cast<const char*>(bytes), 8);
  return std::string(Trim(std::string_view(reinterpret_cast<const char*>(bytes), length)));
}

int32_t TVariableList::Code(int32_t index) const {
  return file_->window_.Int32(codesAt_ + 12 + 8 * int64_t{index});
}

// A record's values are 4-byte words after its 8-byte label.
float TPlotRecord::Value(int32_t entry) const {
  return file_->window_.Real32(position_ + 8 + 4 * int64_t{entry});
}

const unsigned char* TPlotRecord::Values(int32_t count) const {
  const int64_t bytes = 4 * int64_t{count};
  if (bytes <= 0 || bytes > length_ - 8) return nullptr;
  return file_->window_.WholeBytes(position_ + 8, static_cast<size_t>(bytes));
}

void TPlotFile::Problem(std::string text) {
  if (problems_.size() < 100) problems_.push_back(std::move(text));
}

bool TPlotFile::Scan(const TScanHandlers& handlers, int64_t from) {
  problems_.clear();
  return ScanOn(handlers, from);
}

bool TPlotFile::ScanOn(const TScanHandlers& handlers, int64_t from) {
  endsInsideRecord_ = false;
  TFileWindow& w = window_;
  resumeAt_ = std::max<int64_t>(from, 0);
  if (w.Size() < 20) return true;
  int64_t p = from;
  if (from < 0) {
    const int32_t firstLength = w.Int32(16);
    if (firstLength < 0) {
      Problem("Длина первой записи отрицательна (" + std::to_string(firstLength) + ").");
      return true;
    }
    p = int64_t{firstLength} + 24;
  }
  int64_t nextProgress = p + kProgressStep;
  while (p < w.Size()) {
    resumeAt_ = p;
    if (p >= nextProgress) {
      nextProgress = p + kProgressStep;
      if (handlers.OnProgress && !handlers.OnProgress(p, w.Size())) return false;
    }
    // A label not yet wholly written cannot be told: the next scan looks here again.
    if (p + static_cast<int64_t>(kLabelBytes) > w.Size()) break;
    const unsigned char* window = w.Bytes(p, kLabelBytes);
    if (IsLabelIgnoringCase(window, "plotinf")) {
      const int64_t blockStart = p;
      const BlockResult block = ReadVariableBlock(p, handlers);
      if (block == BlockResult::Stopped) return false;
      if (block == BlockResult::Incomplete) {
        resumeAt_ = blockStart;
        return true;
      }
    } else if (IsLabel(window, "plotrec")) {
      const int32_t length = w.Int32(p - 4);
      if (length >= 0 && p + length > w.Size()) {
        // A record not wholly written is not a record: the writer may still be at it.
        Problem("Файл кончается внутри записи plotrec на смещении " + Offset(p) +
                ": возможно, расчёт ещё идёт.");
        endsInsideRecord_ = true;
        return true;
      }
      if (handlers.OnPlotRecord && !handlers.OnPlotRecord(TPlotRecord(*this, p, length))) {
        return false;
      }
      if (length < 0) {
        Problem("Запись plotrec на смещении " + Offset(p) + " имеет отрицательную длину.");
      } else {
        p += length;
      }
    } else if (IsLabel(window, "restart")) {
      const int64_t blockStart = p;
      SkipRestartBlock(p);
      if (p >= w.Size()) {  // the block goes on past the end: read it again when it grows
        resumeAt_ = blockStart;
        return true;
      }
    }
    ++p;
  }
  resumeAt_ = std::max(resumeAt_, std::min(p, w.Size()));
  return true;
}

TPlotFile::BlockResult TPlotFile::ReadVariableBlock(int64_t& p, const TScanHandlers& handlers) {
  TFileWindow& w = window_;
  const int64_t blockStart = p;
  const int64_t names = w.Find(blockStart + 1, "plotalf");
  if (names >= w.Size()) {
    Problem("Блок переменных на смещении " + Offset(blockStart) +
            " не завершён: нет записи plotalf.");
    p = w.Size();
    return BlockResult::Incomplete;
  }
  const int32_t namesLength = w.Int32(names - 4);
  int64_t count = namesLength / 8 - 1;
  if (count < 0) {
    Problem("Запись plotalf на смещении " + Offset(names) + " имеет неверную длину.");
    count = 0;
  }
  const int64_t room = (w.Size() - names - 8) / 8;
  if (count > room) {
    Problem("Запись plotalf на смещении " + Offset(names) + " выходит за конец файла.");
    count = std::max<int64_t>(room, 0);
  }

  // The codes follow the names; a damaged length never sends the search back.
  int64_t codes = names + std::max<int32_t>(namesLength, 0);
  do {
    codes += 8;
  } while (codes < w.Size() && !IsLabel(w.Bytes(codes, kLabelBytes), "plotnum"));
  if (codes >= w.Size()) {
    Problem("Блок переменных на смещении " + Offset(blockStart) +
            " не завершён: нет записи plotnum.");
    p = w.Size();
    return BlockResult::Incomplete;
  }

  // Each code is the second word of an 8-byte entry after the 12 bytes of its label.
  const int64_t codesRoom = w.Size() - codes - 16;
  const int64_t codesInFile = codesRoom < 0 ? 0 : codesRoom / 8 + 1;
  if (count > codesInFile) {
    Problem("Запись plotnum на смещении " + Offset(codes) + " выходит за конец файла.");
    count = codesInFile;
  }

  if (handlers.OnVariableList) {
    // A list is read a name and a code by turns, which lie the names' length apart: the
    // window holds the whole block while it is read, not one of them at a time (two reads a
    // variable).
    const size_t chunk = w.ChunkSize();
    const int64_t blockEnd = std::min(codes + 16 + 8 * count, w.Size());
    w.SetChunkSize(std::clamp(static_cast<size_t>(std::max<int64_t>(blockEnd - names, 0)), chunk,
                              std::max(chunk, kLongestListChunk)));
    const bool goOn =
        handlers.OnVariableList(TVariableList(*this, names, codes, static_cast<int32_t>(count)));
    w.SetChunkSize(chunk);
    if (!goOn) return BlockResult::Stopped;
  }
  // The names' length stands for the codes' length.
  p = codes + namesLength + 16;
  if (p <= blockStart) p = std::max(codes, blockStart);  // never back over this block
  return BlockResult::Read;
}

void TPlotFile::SkipRestartBlock(int64_t& p) {
  TFileWindow& w = window_;
  const unsigned char* window = w.Bytes(p, kLabelBytes);
  while (!IsLabel(window, "plotrec") && !IsLabelIgnoringCase(window, "plotinf")) {
    const int32_t length = w.Int32(p - 4);
    if (length < 0) {
      // Go on label by label from here instead.
      Problem("Запись на смещении " + Offset(p) + " в блоке restart имеет отрицательную длину.");
      return;
    }
    p += int64_t{length} + 24;
    if (p >= w.Size()) return;
    window = w.Bytes(p, kLabelBytes);
  }
  --p;
}

}  // namespace telk
