#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plotfile/plotfile.h"
#include "request/request.h"
#include "shell/stringtable.h"

namespace telk {

// One accepted plot record: its shifted time and one value per request item.
using TRowHandler = std::function<bool(float time, const std::vector<float>& values)>;
// For a reader that keeps the rows in memory of its own: the room for the values of the
// accepted record at `time` (one per request item), written before the next call, so that
// the values are gathered straight into it instead of copied there; null stops the reading.
using TRowTarget = std::function<float*(float time)>;

// What a walk over the file saw, for telling the user why no row came out.
struct TExtractionResult {
  bool completed = true;      // false when a handler stopped it
  int32_t variableLists = 0;  // variable lists found
  int64_t records = 0;        // plot records read, inside the window or not
  float firstTime = 0.0f;     // shifted times of the first and the last of them
  float lastTime = 0.0f;
  std::vector<bool> itemFound;  // per request item: whether some variable list holds it
};

// The reading of a request's variables from a plot file, scan after scan as the file grows:
// the matching of the current variable list and the counts carry over from one scan to
// the next. The request must outlive it; its items' ValuePosition follow the list.
class TExtraction {
 public:
  explicit TExtraction(TRequest& request);
  // Reads the file from `from` (a position where an earlier scan ended, or its start when
  // negative), handing each row in the window to onRow. False when a handler stopped it.
  bool Scan(TPlotFile& file, const TRowHandler& onRow,
            const std::function<bool(int64_t position, int64_t size)>& onProgress = {},
            int64_t from = -1);
  // The same, each row's values gathered into the room `target` gives.
  bool ScanInto(TPlotFile& file, const TRowTarget& target);
  const TExtractionResult& Result() const { return result_; }
  // Also shows each variable list to `onList` as the scan comes to it.
  void ShowLists(std::function<void(const TVariableList&)> onList) { onList_ = std::move(onList); }

 private:
  void MatchList(const TVariableList& list);
  // Reads into the target's room when there is a target, or else hands values_ to onRow.
  bool ReadRecord(const TPlotRecord& record, const TRowHandler* onRow, const TRowTarget* target);
  bool ScanWith(TPlotFile& file, const TRowHandler* onRow, const TRowTarget* target,
                const std::function<bool(int64_t, int64_t)>& onProgress, int64_t from);

  TRequest& request_;
  TExtractionResult result_;
  std::function<void(const TVariableList&)> onList_;
  std::vector<char> found_;         // whether each item is in the current list
  std::vector<char> plain_;         // whether an item's multiplier is 1 and its addend 0
  std::vector<int32_t> positions_;  // the items' value positions, at hand in one array
  // Items in the current list taken as they are (the usual case), with their positions
  // side by side for one tight loop; and those found but scaled.
  std::vector<uint32_t> takenItems_;
  std::vector<int32_t> takenPositions_;
  std::vector<uint32_t> scaledItems_;
  std::vector<uint32_t> missingItems_;  // not in the current list: 0 in a target's room
  // Items from `item` on whose values lie side by side from `position` on.
  struct TValueRun {
    size_t item;
    int32_t position;
    int32_t count;
  };
  std::vector<TValueRun> runs_;  // of the items taken as they are, when they are long
  std::vector<float> values_;
  std::unordered_map<std::string, std::vector<size_t>> itemsByVariable_;
  int32_t valueBytes_ = 0;
};

// Reads the time histories of the request's variables from the file: each variable list
// is matched against the items (setting their ValuePosition), each plot record whose
// shifted time lies strictly inside the request's window gives a row. A value is divided
// by its item's multiplier and then shifted by its addend; an item not in the current
// variable list gives 0.
TExtractionResult ExtractData(
    TPlotFile& file, TRequest& request, const TRowHandler& onRow,
    const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

// The request's items in the order of their values in the file's first variable list (the
// indices of the items; items not in it last, in their order). For a reader to whom the order
// of the columns does not matter: in this order a record's values are copied in long runs
// instead of gathered one by one.
std::vector<size_t> ItemsInListOrder(TPlotFile& file, const TRequest& request);

// The two header rows of the data table: "time" and the names; "0" and the codes.
TTableRows DataTableHeader(const TRequest& request);

// A data row as the table shows it.
std::vector<std::string> DataTableRow(float time, const std::vector<float>& values, char sep);

}  // namespace telk
