#include "plotfile/plotresult.h"

#include "reading/extractionreading.h"
#include "shell/error.h"

namespace telk {
namespace {

class TPlotReading : public TExtractionReading {
 public:
  TPlotReading(TPlotFile& file, const TRequest& request)
      : TExtractionReading(request), file_(file) {}

 private:
  bool ReadOn(const std::function<void(const TListView&)>& onList,
              const std::function<bool(const TRecordView&)>& onRecord,
              const TReadProgress& onProgress) override {
    file_.SetChunkSize(TPlotFile::kRecordsChunk);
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
  int64_t resumeAt_ = -1;  // the file's start
};

}  // namespace

std::optional<TCatalogue> ReadCatalogue(TPlotFile& file, const std::function<void(int)>& progress,
                                        const std::function<bool()>& stop) {
  std::optional<TCatalogue> catalogue;
  TScanHandlers handlers;
  handlers.OnVariableList = [&](const TVariableList& list) {
    catalogue = BuildCatalogue(list, progress);
    return !(stop && stop());
  };
  handlers.OnProgress = [&](int64_t, int64_t) { return !(stop && stop()); };
  file.Scan(handlers);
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

std::optional<TCatalogue> TPlotResultFile::Catalogue(const std::function<void(int)>& progress,
                                                     const std::function<bool()>& stop) {
  file_.SetChunkSize(TPlotFile::kCatalogueChunk);
  return ReadCatalogue(file_, progress, stop);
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
