#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "reading/extraction.h"
#include "reading/resultfile.h"

namespace telk {

// A reading of a file that holds variable lists and records (a restart-plot or a strip
// file): the file's reader hands them on in file order, an extraction makes the rows.
class TExtractionReading : public TResultReading {
 public:
  explicit TExtractionReading(const TRequest& request) : extraction_(request) {}

  bool Scan(const TRowHandler& onRow, const TProgress& onProgress) override {
    return Run(&onRow, nullptr, onProgress);
  }
  bool ScanInto(const TRowTarget& target, const TProgress& onProgress) override {
    return Run(nullptr, &target, onProgress);
  }
  const TExtractionResult& Result() const override { return extraction_.Result(); }
  void ShowLists(std::function<void(const TListView&)> onList) override {
    onList_ = std::move(onList);
  }
  bool AddListedItems(TNaming naming) override {
    if (!asked_) asked_ = extraction_.Request().RequestItems.size();
    extraction_.AddListedItems(naming);
    return true;
  }
  std::vector<TQuerydata> ItemsAdded() const override {
    const std::vector<TQuerydata>& items = extraction_.Request().RequestItems;
    const auto from = static_cast<ptrdiff_t>(asked_.value_or(items.size()));
    return {items.begin() + from, items.end()};
  }

 protected:
  // A variable list the file's reader came to: shown, and the items matched against it.
  void SeeList(const TListView& list) {
    if (onList_) onList_(list);
    extraction_.MatchList(list);
  }
  TExtraction& Extraction() { return extraction_; }

  // Takes `rows` rows lying `stride` bytes apart from `first` (each row's first value, its
  // time, read by timeOf) as a scan takes them: each counted, those inside the window into
  // `into`.
  template <typename TimeOf>
  void TakeRowsAtStride(const unsigned char* first, size_t rows, size_t stride,
                        const TimeOf& timeOf, TRawRows& into) {
    for (size_t r = 0; r < rows; ++r) {
      const unsigned char* row = first + r * stride;
      const float time = extraction_.CountRecord(timeOf(row));
      if (extraction_.InWindow(time)) into.Add(row, time);
    }
  }

  // Reads on from where the last call ended: each list to onList, each record to onRecord
  // (false stops); false when stopped.
  virtual bool ReadOn(const std::function<void(const TListView&)>& onList,
                      const std::function<bool(const TRecordView&)>& onRecord,
                      const TProgress& onProgress) = 0;

 private:
  bool Run(const TRowHandler* onRow, const TRowTarget* target, const TProgress& onProgress) {
    const bool completed = ReadOn(
        [&](const TListView& list) { SeeList(list); },
        [&](const TRecordView& record) { return extraction_.ReadRecord(record, onRow, target); },
        onProgress);
    extraction_.Result().completed = completed;
    return completed;
  }

  TExtraction extraction_;
  std::function<void(const TListView&)> onList_;
  std::optional<size_t> asked_;  // the request's own items, before any were added
};

}  // namespace telk
