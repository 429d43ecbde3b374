#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "reading/extraction.h"
#include "reading/resultfile.h"
#include "table/datatable.h"

namespace telk {

// Fills the data table from a result file for the request: the rows of names and codes,
// then one row per record inside the request's window. `onProgress` gets the position
// and the size of the file now and then and returns false to stop; the table is then
// whatever was read so far. `expectedRows`: how many rows the caller knows will come (a time
// axis read before), room made for them at once; 0 when it does not know.
TExtractionResult FillDataTable(TResultFile& file, const TRequest& request, char decimalSeparator,
                                TDataTable& table, const TProgress& onProgress = {},
                                size_t expectedRows = 0);

// A fill that follows the result file of a calculation that is still running: a refresh reads
// only what the file gained since the last read, from the first record that was not whole
// then, and appends the new rows to the table. A variable-list block that comes in (a
// restart) is matched as the fill matches it; a file that got shorter or was replaced is
// read again from the start. The request's time window still applies.
class TFollowedFill {
 public:
  // Opens the file, of any kind the program reads; throws Error when it cannot.
  TFollowedFill(const std::filesystem::path& path, const TRequest& request, char decimalSeparator);
  ~TFollowedFill();
  TFollowedFill(const TFollowedFill&) = delete;
  TFollowedFill& operator=(const TFollowedFill&) = delete;

  // Reads the whole file into a new table, as FillDataTable does.
  TExtractionResult Fill(TDataTable& table, const TProgress& onProgress = {});

  enum class TRefresh { Nothing, Appended, Refilled };
  // Looks at the file again and reads what it gained: Appended when rows came, Refilled when
  // the table was read anew, Nothing otherwise (a look at an unchanged file costs a stat).
  TRefresh Refresh(TDataTable& table);

  const TRequest& Request() const { return request_; }
  TResultFile& File() { return *file_; }

 private:
  std::unique_ptr<TResultFile> file_;
  TRequest request_;
  std::unique_ptr<TResultReading> reading_;
  char sep_;
};

}  // namespace telk
