#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "plotfile/extraction.h"
#include "table/datatable.h"

namespace telk {

// Fills the data table from the plot file for the request: the rows of names and codes,
// then one row per record inside the request's window. `onProgress` gets the position
// and the size of the file now and then and returns false to stop; the table is then
// whatever was read so far.
TExtractionResult FillDataTable(
    TPlotFile& file, TRequest& request, char decimalSeparator, TDataTable& table,
    const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

// A fill that follows the plot file of a calculation that is still running: a refresh reads
// only what the file gained since the last read, from the first record that was not whole
// then, and appends the new rows to the table. A variable-list block that comes in (a
// restart) is matched as the fill matches it; a file that got shorter or was replaced is
// read again from the start. The request's time window still applies.
class TFollowedFill {
 public:
  // The file is opened by the caller (File().Open), or here when a path is given.
  TFollowedFill(const TRequest& request, char decimalSeparator);
  TFollowedFill(const std::filesystem::path& path, const TRequest& request, char decimalSeparator);
  ~TFollowedFill();
  TFollowedFill(const TFollowedFill&) = delete;
  TFollowedFill& operator=(const TFollowedFill&) = delete;

  // Reads the whole file into a new table, as FillDataTable does.
  TExtractionResult Fill(
      TDataTable& table,
      const std::function<bool(int64_t position, int64_t size)>& onProgress = {});

  enum class TRefresh { Nothing, Appended, Refilled };
  // Looks at the file again and reads what it gained: Appended when rows came, Refilled when
  // the table was read anew, Nothing otherwise (a look at an unchanged file costs a stat).
  TRefresh Refresh(TDataTable& table);

  const TRequest& Request() const { return request_; }
  TPlotFile& File() { return file_; }
  bool IsOpen() const { return file_.IsOpen(); }

 private:
  TPlotFile file_;
  TRequest request_;
  std::unique_ptr<TExtraction> extraction_;
  char sep_;
};

}  // namespace telk
