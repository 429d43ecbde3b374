#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "reading/records.h"
#include "shell/filewindow.h"

namespace telk {

class TPlotFile;

// The plot variables of one block (a "plotinf" label with its "plotalf" and "plotnum"
// records), read from the file entry by entry on request.
class TVariableList : public TListView {
 public:
  TVariableList(TPlotFile& file, int64_t namesAt, int64_t codesAt, int32_t count)
      : file_(&file), namesAt_(namesAt), codesAt_(codesAt), count_(count) {}

  int32_t Count() const override { return count_; }
  std::string Name(int32_t index) const override;  // trimmed, up to the first zero byte
  int32_t Code(int32_t index) const override;

 private:
  TPlotFile* file_;
  int64_t namesAt_;  // position of the "plotalf" label
  int64_t codesAt_;  // position of the "plotnum" label
  int32_t count_;
};

// One "plotrec" record: the values of all variables at one time, read on request.
class TPlotRecord : public TRecordView {
 public:
  TPlotRecord(TPlotFile& file, int64_t position, int32_t length)
      : file_(&file), position_(position), length_(length) {}

  int64_t Position() const { return position_; }
  int32_t Length() const { return length_; }
  float Value(int32_t entry) const override;  // NaN past the file's end
  const unsigned char* Values(int32_t count) const override;

 private:
  TPlotFile* file_;
  int64_t position_;
  int32_t length_;
};

// What a scan hands out. Each handler returns false to stop the scan.
struct TScanHandlers {
  std::function<bool(const TVariableList&)> OnVariableList;
  std::function<bool(const TPlotRecord&)> OnPlotRecord;
  // Called now and then with the scan position and the file size.
  TProgress OnProgress;  // where the scan is in the file, of its size
};

// A RELAP5 restart-plot file: found by its labels, stepped over by its length words, read a
// few bytes at a time and never held in memory.
class TPlotFile {
 public:
  // Opens for reading while others may read and write the file; false when refused.
  bool Open(const std::filesystem::path& path) {
    path_ = path;
    return window_.Open(path);
  }
  const std::filesystem::path& Path() const { return path_; }
  // Looks at the file again (see TFileWindow::Refresh).
  TFileWindow::Change Refresh() { return window_.Refresh(path_); }
  void Close() { window_.Close(); }
  bool IsOpen() const { return window_.IsOpen(); }
  int64_t Size() const { return window_.Size(); }

  // How much to read at once: kCatalogueChunk when only the variable lists matter,
  // kRecordsChunk when the plot records are read too.
  void SetChunkSize(size_t bytes) { window_.SetChunkSize(bytes); }
  // Reads up to n bytes at pos into `to` (see TFileWindow::ReadInto), on any thread; a scan
  // then takes them where they lie while they are lent to it (see TFileWindow::Lend).
  size_t ReadInto(int64_t pos, unsigned char* to, size_t n) const {
    return window_.ReadInto(pos, to, n);
  }
  void Lend(const unsigned char* bytes, int64_t start, size_t length) {
    window_.Lend(bytes, start, length);
  }
  void EndLoan() { window_.EndLoan(); }
  static constexpr size_t kCatalogueChunk = 512;
  // Larger pieces are slower: a piece that stays in the processor's cache is read sooner.
  static constexpr size_t kRecordsChunk = size_t{256} << 10;

  // Walks the file once, in file order, from its start or from a position where an earlier
  // scan ended (ResumeAt). Returns false when a handler stopped it. A damaged file never
  // makes it hang: what was wrong is listed in Problems().
  bool Scan(const TScanHandlers& handlers, int64_t from = -1);
  // The same, carrying on a scan that a handler stopped (from its ResumeAt): the problems
  // found before are kept.
  bool ScanOn(const TScanHandlers& handlers, int64_t from);
  // Where a scan of the file as it grows goes on after the last one: the first record or
  // block that it did not read whole.
  int64_t ResumeAt() const { return resumeAt_; }

  // What the last scan found wrong with the file, in the program's words.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Whether the last scan ended inside a record that is not wholly written yet (the file
  // of a calculation that is still running); that record gave nothing.
  bool EndsInsideRecord() const { return endsInsideRecord_; }

 private:
  friend class TVariableList;
  friend class TPlotRecord;

  enum class BlockResult { Read, Incomplete, Stopped };
  BlockResult ReadVariableBlock(int64_t& p, const TScanHandlers& handlers);
  void SkipRestartBlock(int64_t& p);
  void Problem(std::string text);

  TFileWindow window_;
  std::filesystem::path path_;
  int64_t resumeAt_ = 0;
  std::vector<std::string> problems_;
  bool endsInsideRecord_ = false;
};

}  // namespace telk
