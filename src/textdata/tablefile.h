#pragma once

#include <string>
#include <vector>

#include "reading/resultfile.h"
#include "shell/csv.h"
#include "shell/filewindow.h"

namespace telk {

// A table of numbers in text, as the program writes it or a spreadsheet does: the program's
// data file (cells after blanks, the time first, no names: its columns are a request's
// items in order) or a CSV whose first line names the columns, the time first (fields
// separated by commas, or by semicolons with a decimal comma; an empty field is a missing
// point). Its values are those shown: read as they are, every row, without a request's
// coefficients, units or window. A row of another length than the first names its line.
class TTableFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  TTableFile(const std::filesystem::path& path, TResultKind kind);

  TResultKind Kind() const override { return kind_; }
  const std::filesystem::path& Path() const override { return path_; }
  // A CSV's columns by their titles ("name code", a unit in brackets aside); none for a
  // data file, which names nothing.
  std::optional<TCatalogue> Catalogue(const TProgress& progress) override;
  std::optional<TCatalogue> FirstCatalogue() override { return Catalogue({}); }
  std::vector<size_t> ItemsInFileOrder(const TRequest& request) override;
  // An item takes the column titled with its name and code (a CSV's), or the column at its
  // place (a data file's); one the file has not gives NaN, a missing point.
  std::unique_ptr<TResultReading> Read(const TRequest& request) override;
  TFileWindow::Change Refresh() override { return window_.Refresh(path_); }
  const std::vector<std::string>& Problems() const override { return problems_; }
  bool EndsInsideRecord() const override { return false; }

  std::vector<std::string> ColumnTitles() override;
  bool ScanTextRows(
      const std::function<bool(double time, const std::vector<double>& values)>& onRow) override {
    bool stopped = false;
    ScanRows({}, onRow, stopped);
    return true;
  }
  // The CSV's column titles, the time's first (read from its head).
  const std::vector<std::string>& Titles();

  struct TPlace {
    int64_t offset = 0;
    int64_t line = 1;
  };
  // Reads the rows from `from` on (the start: the first row), each as the time and the
  // values of every column, to onRow (false stops); returns where the next read goes on.
  // Throws Error naming the line of a damaged row.
  TPlace ScanRows(TPlace from, const std::function<bool(double, const std::vector<double>&)>& onRow,
                  bool& stopped);

 private:
  bool NextLine(TPlace& at, std::string_view& line, bool& ended);
  void ReadHead();

  std::filesystem::path path_;
  TResultKind kind_;
  TFileWindow window_;
  bool headRead_ = false;
  std::vector<std::string> titles_;
  TCsvDialect dialect_;
  TPlace rowsAt_;
  size_t width_ = 0;  // values a row holds, the time aside (0 until the first row)
  std::vector<std::string> problems_;
};

// Whether the first bytes of a text are the program's data file: its first line that is not
// blank starts with a number (a CSV's names its columns). False when no line is there.
bool LooksLikeDataFile(std::string_view head);
// Whether they are text with a line that is not blank (a CSV when not a data file).
bool HasTextLine(std::string_view head);

}  // namespace telk
