#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reading/resultfile.h"
#include "shell/filewindow.h"

namespace telk {

// A strip file as RELAP5 writes it: two title lines, then blocks that each start with a
// label in columns 3-9 — "plotinf" (the number of entries plus one), "plotalf" (the names),
// "plotnum" (the codes), then one "plotrec" per record (the time and the values in Fortran's
// E format) — each running on over lines without a label. Read through a window, a record
// at a time, never held whole.
class TStripFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  explicit TStripFile(const std::filesystem::path& path);

  TResultKind Kind() const override { return TResultKind::StripFile; }
  const std::filesystem::path& Path() const override { return path_; }
  // (A strip file has one variable list, in its head: the catalogue reads only that.)
  std::optional<TCatalogue> Catalogue(const TProgress& progress) override;
  std::optional<TCatalogue> FirstCatalogue() override;
  std::vector<size_t> ItemsInFileOrder(const TRequest& request) override;
  std::unique_ptr<TResultReading> Read(const TRequest& request) override;
  TFileWindow::Change Refresh() override;
  const std::vector<std::string>& Problems() const override { return problems_; }
  std::optional<std::string> HeadProblem() const override {
    return headProblem_.empty() ? std::nullopt : std::optional(headProblem_);
  }
  bool EndsInsideRecord() const override { return endsInsideRecord_; }

  // The head's list: names and codes, entry 0 the time.
  class TList : public TListView {
   public:
    int32_t Count() const override { return static_cast<int32_t>(names.size()); }
    std::string Name(int32_t entry) const override { return names[static_cast<size_t>(entry)]; }
    int32_t Code(int32_t entry) const override { return codes[static_cast<size_t>(entry)]; }
    std::vector<std::string> names;
    std::vector<int32_t> codes;
  };

  // Where a scan goes on: the first byte of a line and its number (from 1).
  struct TPlace {
    int64_t offset = 0;
    int64_t line = 1;
  };
  // Reads the head when it is not read yet: false while it is not wholly written (no
  // record and no end of the file after it yet). Throws Error for a damaged head.
  bool ReadHead();
  const TList& List() const { return list_; }
  // Reads the records from `from` on, each to onRecord (false stops), until the file's end
  // or a record not wholly written; returns where the next scan goes on. Throws Error
  // naming the line (and column) of a damaged record.
  TPlace ScanRecords(TPlace from, const std::function<bool(const TRecordView&)>& onRecord,
                     const TProgress& onProgress, bool& stopped);
  TPlace RecordsStart() const { return recordsAt_; }

 private:
  struct TLine;
  bool NextLine(TPlace& at, TLine& line);
  [[noreturn]] void Fail(int64_t line, const std::string& what) const;

  std::filesystem::path path_;
  TFileWindow window_;
  bool headRead_ = false;
  TList list_;
  TPlace recordsAt_;
  std::vector<std::string> problems_;
  // What the head says wrong, told again by every scan: a scan's problems start with them.
  std::vector<std::string> headProblems_;
  std::string headProblem_;  // why the head gave no list: the file ends inside it
  bool endsInsideRecord_ = false;
};

// Whether the first bytes of a file are a strip file's head: a line with the label plotinf or
// plotalf in columns 3-9 after two blanks (after the title lines), as RELAP5 writes it.
bool LooksLikeStripFile(std::string_view head);

}  // namespace telk
