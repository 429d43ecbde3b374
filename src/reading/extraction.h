#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "reading/naming.h"
#include "reading/rawrows.h"
#include "reading/records.h"
#include "request/request.h"
#include "shell/stringtable.h"

namespace telk {

// The values of a request's items, record by record, from whatever result file holds them:
// each variable list the file comes to is matched against the items, each record whose
// shifted time lies strictly inside the request's window gives a row. A value is divided
// by its item's multiplier and then shifted by its addend (then put in its unit); an item
// not in the current list gives the request's absent value (AbsentReadValue), unscaled. The file's
// reader hands it the lists and records in file order, scan after scan as the file grows: the
// matching and the counts carry over.
class TExtraction {
 public:
  explicit TExtraction(TRequest request);
  const TRequest& Request() const { return request_; }

  // From the next list on, every variable a list holds is also asked for: those not yet
  // asked are added as items after the others, in the order they are first listed, named
  // as the format names them (the time aside).
  void AddListedItems(TNaming naming);
  void MatchList(const TListView& list);
  // Reads the record into the target's room when there is a target, or else hands the row
  // to onRow; false when either stopped the reading.
  bool ReadRecord(const TRecordView& record, const TRowHandler* onRow, const TRowTarget* target);
  // A record's time as its row gives it (shifted), counted among the records read.
  float CountRecord(float recordTime);
  // Whether a row at that time lies inside the request's window.
  bool InWindow(float time) const { return time > request_.StartTime && time < request_.EndTime; }
  // The entry of the current list the items' values start from when every item is in it,
  // taken as it is, and the items' values follow one another in the items' order; -1
  // otherwise.
  int32_t OneRunStart() const;
  // The entries a record must hold for every value asked of the current list.
  int32_t EntriesAsked() const { return valueCount_; }
  // Whether every item is taken as it is (no multiplier, no addend).
  bool AllTakenAsTheyAre() const;
  // Where the items lie in a record of the current list, for a reader that takes their values
  // where they lie: runs of items whose entries follow one another; an item the list does not
  // hold at a row of absent values of the extraction's own. Every item taken as it is.
  TRawLayout ColumnsInRecord();
  // The entry of the current list an item takes its values from; -1 when none.
  int32_t EntryOf(size_t item) const { return found_[item] ? entries_[item] : -1; }

  TExtractionResult& Result() { return result_; }
  const TExtractionResult& Result() const { return result_; }

 private:
  TRequest request_;
  TExtractionResult result_;
  std::vector<char> found_;       // whether each item is in the current list
  std::vector<char> plain_;       // whether an item's multiplier is 1 and its addend 0
  std::vector<int32_t> entries_;  // the items' entries, at hand in one array
  // Items in the current list taken as they are (the usual case), with their entries side
  // by side for one tight loop; and those found but scaled.
  std::vector<uint32_t> takenItems_;
  std::vector<int32_t> takenEntries_;
  std::vector<uint32_t> scaledItems_;
  std::vector<uint32_t> missingItems_;  // not in the current list: 0 in a target's room
  // Items from `item` on whose values lie side by side from `entry` on.
  struct TValueRun {
    size_t item;
    int32_t entry;
    int32_t count;
  };
  std::vector<TValueRun> runs_;  // of the items taken as they are, when they are long
  std::vector<float> values_;
  float absent_ = 0.0f;  // the value of an item not in the current list
  // absent_ for every item, where ColumnsInRecord places them: a new row when items were
  // added, the layouts handed out before pointing into the old ones.
  std::deque<std::vector<float>> absentRows_;
  std::optional<TNaming> listedItems_;  // whether lists add their variables as items
  std::unordered_map<std::string, std::vector<size_t>> itemsByVariable_;
  int32_t valueCount_ = 0;  // entries a record must hold for every value asked
};

// The request's items in the order of their values in the list (the indices of the items;
// items not in it last, in their order). For a reader to whom the order of the columns
// does not matter: in this order a record's values are copied in long runs instead of
// gathered one by one.
std::vector<size_t> ItemsInListOrder(const TListView& list, const TRequest& request);

// The two header rows of the data table: "time" and the names; "0" and the codes.
TTableRows DataTableHeader(const TRequest& request);

// A data row as the table shows it.
std::vector<std::string> DataTableRow(float time, const std::vector<float>& values, char sep);

}  // namespace telk
