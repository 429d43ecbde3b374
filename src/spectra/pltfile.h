#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reading/resultfile.h"
#include "shell/filewindow.h"

namespace telk {

// A SPECTRA plot file: a line ` NPLT  =   N`, N lines naming the variables (`12.  CV-100-
// Tatb-0000-K`: the number, the name, after its last '-' the unit; the first is the time),
// then for each time a block of lines of up to ten values in fixed-width fields (12 or 15
// characters, told from the first line), blocks apart by blank lines. A minus sign takes the
// blank before a number, so fields can touch: they are split by width. Read through a window,
// a block at a time; followed as the code writes more.
class TSpectraFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  explicit TSpectraFile(const std::filesystem::path& path);

  TResultKind Kind() const override { return TResultKind::SpectraFile; }
  TNaming Naming() const override { return TNaming::NameOnly; }
  const std::filesystem::path& Path() const override { return path_; }
  // (A SPECTRA file has one variable list, in its head: the catalogue reads only that.)
  std::optional<TCatalogue> Catalogue(const TProgress& progress) override;
  std::optional<TCatalogue> FirstCatalogue() override;
  std::vector<size_t> ItemsInFileOrder(const TRequest& request) override;
  std::optional<TVariableNote> Describe(const std::string& name) override;
  std::unique_ptr<TResultReading> Read(const TRequest& request) override;
  TFileWindow::Change Refresh() override;
  const std::vector<std::string>& Problems() const override { return problems_; }
  bool EndsInsideRecord() const override { return endsInsideRecord_; }
  std::optional<std::string> HeadProblem() const override {
    return headProblem_.empty() ? std::nullopt : std::optional(headProblem_);
  }

  // The head's list: each variable by its name without the unit, code 0; entry 0 the time.
  class TList : public TListView {
   public:
    int32_t Count() const override { return static_cast<int32_t>(names.size()); }
    std::string Name(int32_t entry) const override { return names[static_cast<size_t>(entry)]; }
    int32_t Code(int32_t) const override { return 0; }
    std::vector<std::string> names;
    std::vector<std::string> units;
  };

  // Where a scan goes on: the first byte of a line and its number (from 1).
  struct TPlace {
    int64_t offset = 0;
    int64_t line = 1;
  };
  // Reads the head when it is not read yet: false while it is not wholly written. Throws
  // Error for a damaged head.
  bool ReadHead();
  const TList& List() const { return list_; }
  TPlace BlocksStart() const { return blocksAt_; }
  // Reads the blocks from `from` on, each to onRecord (false stops), until the file's end or
  // a block not wholly written; returns where the next scan goes on. Throws Error naming the
  // line (and column) of a damaged block.
  TPlace ScanBlocks(TPlace from, const std::function<bool(const TRecordView&)>& onRecord,
                    const TProgress& onProgress, bool& stopped);

 private:
  struct TLine;
  bool NextLine(TPlace& at, TLine& line);
  [[noreturn]] void Fail(int64_t line, const std::string& what) const;

  std::filesystem::path path_;
  TFileWindow window_;
  bool headRead_ = false;
  std::string headProblem_;
  TList list_;
  std::unordered_map<std::string, size_t> entryOf_;
  TPlace blocksAt_;
  size_t width_ = 0;  // of a field; 0 until the first block tells it
  std::vector<std::string> problems_;
  bool endsInsideRecord_ = false;
};

// Whether the first bytes of a file are a SPECTRA plot file's: its first line `NPLT = N`.
bool LooksLikeSpectraFile(std::string_view head);

}  // namespace telk
