#include "plotfile/plotresult.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "reading/extractionreading.h"
#include "shell/error.h"

namespace telk {
namespace {

constexpr int64_t kProgressStep = 8 << 20;

class TPlotReading : public TExtractionReading {
 public:
  TPlotReading(TPlotFile& file, const TRequest& request)
      : TExtractionReading(request), file_(file), timesOnly_(request.RequestItems.empty()) {}

  // A record's values are this machine's 4-byte reals after its label: the file is read in
  // pieces of bytes, each reaching on past where the next begins (by twice the first list's
  // record, at least 4 KB), so that the values of a record that begins in a piece lie whole in
  // it; a scan of the piece, its bytes lent to the file's window, finds each record where it
  // lies. Values that do not (a later list's longer records) are copied.
  bool RawRows() override {
    if (resumeAt_ != -1 || timesOnly_ || !Extraction().AllTakenAsTheyAre()) return false;
    file_.SetChunkSize(TPlotFile::kCatalogueChunk);
    int64_t recordBytes = 0;
    TScanHandlers head;
    head.OnVariableList = [&](const TVariableList& list) {
      recordBytes = 4 * int64_t{list.Count()} + 64;
      return false;
    };
    file_.Scan(head);
    overhang_ = std::max<size_t>(size_t{4} << 10, 2 * static_cast<size_t>(recordBytes));
    file_.SetChunkSize(TPlotFile::kRecordsChunk);
    SetColumns();  // records before any list hold no item
    raw_ = true;
    return true;
  }

  size_t RawRoomBytes(size_t pieceBytes) const override { return pieceBytes + overhang_; }

  TRawPiece ReadRawPiece(size_t seq, size_t pieceBytes, unsigned char* room) const override {
    TRawPiece piece;
    piece.at = static_cast<int64_t>(seq * pieceBytes);
    piece.next = piece.at + static_cast<int64_t>(pieceBytes);
    if (raw_ && piece.at < file_.Size()) {
      piece.bytes = file_.ReadInto(piece.at, room, pieceBytes + overhang_);
    }
    piece.last = piece.next >= file_.Size();
    return piece;
  }

  bool TakeRawPiece(const unsigned char* room, TRawPiece& piece, TRawRows& rows,
                    const TProgress& onProgress) override {
    if (!raw_ || !Extraction().Result().completed) return false;
    if (piece.at >= nextProgress_) {
      nextProgress_ = piece.at + kProgressStep;
      if (onProgress && !onProgress(piece.at, file_.Size())) {
        Extraction().Result().completed = false;
        return false;
      }
    }
    rows.SetColumns(columns_);
    bool pieceEnded = false;
    TScanHandlers handlers;
    handlers.OnVariableList = [&](const TVariableList& list) {
      SeeList(list);
      SetColumns();
      rows.SetColumns(columns_);
      return true;
    };
    handlers.OnPlotRecord = [&](const TPlotRecord& record) {
      if (record.Position() >= piece.next) {
        pieceEnded = true;
        return false;
      }
      TakeRecord(record, room, piece.bytes, rows);
      return true;
    };
    file_.Lend(room, piece.at, piece.bytes);
    const bool scanned =
        resumeAt_ < 0 ? file_.Scan(handlers, resumeAt_) : file_.ScanOn(handlers, resumeAt_);
    file_.EndLoan();
    resumeAt_ = file_.ResumeAt();
    // The scan went to the file's end (or into a record not yet written): nothing follows.
    if (scanned || !pieceEnded) piece.last = true;
    return true;
  }

 private:
  void SetColumns() { columns_ = Extraction().ColumnsInRecord(); }

  // A record's row where it lies in the room, or a copy: of the values it holds, or (a record
  // too short for the entries asked) each entry's value as a scan reads it.
  void TakeRecord(const TPlotRecord& record, const unsigned char* room, size_t roomBytes,
                  TRawRows& rows) {
    const float time = Extraction().CountRecord(record.Time());
    if (!Extraction().InWindow(time)) return;
    const int32_t entries = Extraction().EntriesAsked();
    const size_t bytes = 4 * static_cast<size_t>(entries);
    // A record of a list that holds no item gives its time's place, which runs on as the
    // values' would.
    const unsigned char* values = record.Values(std::max(entries, 1));
    if (values == nullptr && entries > 0) {  // too short for them: value by value, as a scan
      shortRecord_.resize(static_cast<size_t>(entries));
      for (int32_t j = 0; j < entries; ++j) shortRecord_[static_cast<size_t>(j)] = record.Value(j);
      values = reinterpret_cast<const unsigned char*>(shortRecord_.data());
    }
    const auto at = reinterpret_cast<uintptr_t>(values), from = reinterpret_cast<uintptr_t>(room);
    if (values != nullptr && at >= from && at + bytes <= from + roomBytes) {
      rows.Add(values, time);
    } else {
      rows.AddCopy(values, values != nullptr ? bytes : 0, time);
    }
  }

  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TProgress& onProgress) override {
    // The times alone (a time axis) are a few bytes of each record: hopped to, as the
    // catalogue hops from label to label, instead of reading the values between.
    file_.SetChunkSize(timesOnly_ ? TPlotFile::kCatalogueChunk : TPlotFile::kRecordsChunk);
    TScanHandlers handlers;
    handlers.OnVariableList = [&](const TVariableList& list) {
      onList(list);
      return true;
    };
    handlers.OnPlotRecord = [&](const TPlotRecord& record) { return onRecord(record); };
    handlers.OnProgress = onProgress;
    const bool completed = file_.Scan(handlers, resumeAt_);
    resumeAt_ = file_.ResumeAt();
    return completed;
  }

  TPlotFile& file_;
  const bool timesOnly_;
  int64_t resumeAt_ = -1;  // the file's start
  bool raw_ = false;
  size_t overhang_ = 0;
  int64_t nextProgress_ = 0;
  TRawLayout columns_;
  std::vector<float> shortRecord_;
};

}  // namespace

std::optional<TCatalogue> ReadCatalogue(TPlotFile& file, const TProgress& progress) {
  std::optional<TCatalogue> catalogue;
  bool stopped = false;
  // Each list's catalogue tells how far it has come; the scan between lists asks again where
  // the last one was (a whole of 0 before any: nothing is told but the question).
  int64_t done = 0, whole = 0;
  const TProgress told = [&](int64_t d, int64_t w) {
    done = d;
    whole = w;
    stopped = !GoOn(progress, d, w);
    return !stopped;
  };
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    catalogue = BuildCatalogue(list, told);
    return !stopped;
  };
  handlers.OnProgress = [&](int64_t, int64_t) { return told(done, whole); };
  file.Scan(handlers);
  if (stopped) return std::nullopt;
  return catalogue;
}

std::optional<TCatalogue> ReadFirstCatalogue(TPlotFile& file) {
  std::optional<TCatalogue> catalogue;
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    catalogue = BuildCatalogue(list);
    return false;
  };
  file.Scan(handlers);
  return catalogue;
}

TPlotResultFile::TPlotResultFile(const std::filesystem::path& path) {
  if (!file_.Open(path)) throw Error("Файл " + path.string() + " не открывается!");
}

std::optional<TCatalogue> TPlotResultFile::Catalogue(const TProgress& progress) {
  file_.SetChunkSize(TPlotFile::kCatalogueChunk);
  return ReadCatalogue(file_, progress);
}

std::optional<TCatalogue> TPlotResultFile::FirstCatalogue() {
  file_.SetChunkSize(TPlotFile::kCatalogueChunk);
  return ReadFirstCatalogue(file_);
}

std::vector<size_t> TPlotResultFile::ItemsInFileOrder(const TRequest& request) {
  file_.SetChunkSize(TPlotFile::kCatalogueChunk);
  std::vector<size_t> order;
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    order = ItemsInListOrder(list, request);
    return false;
  };
  file_.Scan(handlers);
  if (order.empty()) {
    for (size_t k = 0; k < request.RequestItems.size(); ++k) order.push_back(k);
  }
  return order;
}

std::unique_ptr<TResultReading> TPlotResultFile::Read(const TRequest& request) {
  return std::make_unique<TPlotReading>(file_, request);
}

}  // namespace telk
