#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "reading/catalogue.h"
#include "reading/naming.h"
#include "reading/plant.h"
#include "reading/rawrows.h"
#include "reading/records.h"
#include "request/request.h"
#include "shell/filewindow.h"

namespace telk {

// The kinds of result file the program reads, told apart by their content.
enum class TResultKind { PlotFile, StripFile, DataFile, Csv, XtvFile, MelcorFile, SpectraFile };

// Whether files of the kind hold a calculation's variables by name and code, in SI, read
// with a request's coefficients and window (the others hold values as they are shown).
inline bool IsCalculation(TResultKind kind) {
  return kind != TResultKind::DataFile && kind != TResultKind::Csv;
}

// What a file itself says of one of its variables.
struct TVariableNote {
  std::string Description;
  std::string Unit;
  bool InSi = true;  // the value is stored in SI units (false: the file's own, as labelled)
};

// A piece of a file's rows read at once as they lie: how many rows, or (for a file whose rows
// are found by reading through it) the bytes read from `at` and where the next piece's rows
// begin; whether the reading's end is met after them (the file's end, its end block, or a
// row not wholly written: `cut`).
struct TRawPiece {
  size_t rows = 0;
  size_t bytes = 0;
  int64_t at = 0, next = 0;
  bool last = false;
  bool cut = false;
};

// A reading of a request's items (their coefficients and time window) from a result file,
// scan after scan as the file grows: each scan reads on from where the last one ended.
class TResultReading {
 public:
  virtual ~TResultReading() = default;
  // Hands each row inside the window to onRow; false when a handler stopped it.
  virtual bool Scan(const TRowHandler& onRow, const TProgress& onProgress = {}) = 0;
  // The same, each row's values gathered into the room `target` gives.
  virtual bool ScanInto(const TRowTarget& target, const TProgress& onProgress = {}) = 0;
  virtual const TExtractionResult& Result() const = 0;
  // Shows each variable list to `onList` as a scan comes to it.
  virtual void ShowLists(std::function<void(const TListView&)> onList) = 0;

  // From the next variable list on, asks also for every variable a list holds, named as
  // `naming` says: those not yet asked are added as items after the request's, in the order
  // first listed (their rows before a list holds them give the absent value). False when the
  // reading cannot: its file holds one list, whose catalogue is asked for instead.
  virtual bool AddListedItems(TNaming /*naming*/) { return false; }
  // The items added so far, in order.
  virtual std::vector<TQuerydata> ItemsAdded() const { return {}; }

  // Rows as the file holds them, for a caller that takes each value where it lies instead of
  // a copy of it (the figures of every variable of a file): the file read piece by piece into
  // rooms, each piece's rows then taken in the file's order as runs of rows side by side. False
  // when the values are not 4-byte reals or the request's items are not taken as they are
  // (scaled): a scan reads them then. Asked instead of a scan, before any; its variable lists
  // are shown as a scan shows them.
  virtual bool RawRows() { return false; }
  // The bytes of the room a piece of about `pieceBytes` of the file is read into.
  virtual size_t RawRoomBytes(size_t pieceBytes) const { return pieceBytes; }
  // Reads the seq-th piece of about `pieceBytes` into `room` (RawRoomBytes(pieceBytes)
  // bytes), on any thread, several at once; throws Error for a damaged row as a scan does.
  virtual TRawPiece ReadRawPiece(size_t /*seq*/, size_t /*pieceBytes*/,
                                 unsigned char* /*room*/) const {
    return {};
  }
  // Takes the piece read next, in order: its rows inside the request's window into `rows`
  // (with their times as a scan gives them), the records counted in Result() and, at the
  // end, the file's problems told as a scan tells them; marks the piece `last` when the
  // reading's end came in it. False when onProgress stopped the reading (Result().completed
  // is then false).
  virtual bool TakeRawPiece(const unsigned char* /*room*/, TRawPiece& /*piece*/, TRawRows& /*rows*/,
                            const TProgress& /*onProgress*/) {
    return false;
  }
};

// A result file of any kind: its variables and their values through one interface, read as
// a stream (memory independent of the records) and followed as the file grows. Errors of
// the data are told in the program's words: thrown as Error, or listed in Problems() when
// the reading could go on.
class TResultFile {
 public:
  virtual ~TResultFile() = default;
  virtual TResultKind Kind() const = 0;
  virtual TNaming Naming() const { return TNaming::NameAndCode; }
  virtual const std::filesystem::path& Path() const = 0;

  // The names and codes of the file's last variable list (the one it ends with), in its
  // order; none when the file holds no list or `progress` stopped the reading.
  virtual std::optional<TCatalogue> Catalogue(const TProgress& progress = {}) = 0;
  // The first variable list's, read from the file's head only.
  virtual std::optional<TCatalogue> FirstCatalogue() = 0;
  // The request's items in the order the file's first list holds their values (see
  // ItemsInListOrder).
  virtual std::vector<size_t> ItemsInFileOrder(const TRequest& request) = 0;

  // What the file says of the variable of that name (an XTV file's head describes each);
  // none when it says nothing, and the program's own table of variables tells.
  virtual std::optional<TVariableNote> Describe(const std::string& /*name*/) {
    return std::nullopt;
  }

  // The plant the file describes by itself (an XTV file's components, their geometry and
  // junctions), for drawing it and its profiles without a deck; none when the file says
  // nothing of it or its head is not yet written. Throws Error for a damaged head.
  virtual std::optional<TPlant> Plant() { return std::nullopt; }

  // The columns of a table in text, by their titles (a CSV's first line; a data file, which
  // names nothing, "столбец 2", "столбец 3"...), the time's aside; none for a file of
  // variables.
  virtual std::vector<std::string> ColumnTitles() { return {}; }
  // The rows of a table in text from its first, each its time and every column's value as
  // written (NaN where a CSV leaves a field empty), to onRow (false stops); false for a file
  // of variables, which has no such rows. Throws Error naming the line of a damaged row.
  virtual bool ScanTextRows(
      const std::function<bool(double time, const std::vector<double>& values)>& /*onRow*/) {
    return false;
  }

  // A reading of the request's items, from the file's start.
  virtual std::unique_ptr<TResultReading> Read(const TRequest& request) = 0;

  // Looks at the file again (see TFileWindow::Refresh): a reading goes on after Grew; after
  // Shrank or Replaced the file is read anew.
  virtual TFileWindow::Change Refresh() = 0;
  // What the last scan found wrong with the file, in the program's words.
  virtual const std::vector<std::string>& Problems() const = 0;
  // Whether the last scan ended inside a record not yet wholly written (a calculation that
  // is still running); that record gave nothing.
  virtual bool EndsInsideRecord() const = 0;
  // Why the file gave no variable list when its kind can tell: the file ends inside its head
  // (where, and what was expected there). None otherwise.
  virtual std::optional<std::string> HeadProblem() const { return std::nullopt; }
};

}  // namespace telk
