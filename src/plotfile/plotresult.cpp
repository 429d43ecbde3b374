#include "plotfile/plotresult.h"

#include "reading/extractionreading.h"
#include "shell/error.h"

namespace telk {
namespace {

class TPlotReading : public TExtractionReading {
 public:
  TPlotReading(TPlotFile& file, const TRequest& request)
      : TExtractionReading(request), file_(file), timesOnly_(request.RequestItems.empty()) {}

 private:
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
