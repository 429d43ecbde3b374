#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "reading/resultfile.h"
#include "shell/filewindow.h"
#include "xtv/xtvhead.h"

namespace telk {

// An XTV file as TRACE writes it: a head of blocks (components, their geometry and
// junctions, the variables), then one DATA block per edit with every channel's value, the
// time first, and an end block. Read through a window, an edit at a time; followed as the
// code writes more edits.
class TXtvFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  explicit TXtvFile(const std::filesystem::path& path);

  TResultKind Kind() const override { return TResultKind::XtvFile; }
  TNaming Naming() const override { return TNaming::NameOnly; }
  const std::filesystem::path& Path() const override { return path_; }
  std::optional<TCatalogue> Catalogue(const TProgress& progress) override;
  std::optional<TCatalogue> FirstCatalogue() override;
  std::vector<size_t> ItemsInFileOrder(const TRequest& request) override;
  std::optional<TVariableNote> Describe(const std::string& name) override;
  std::optional<TPlant> Plant() override {
    if (!ReadHead()) return std::nullopt;
    return TPlant{head_.Components};
  }
  std::unique_ptr<TResultReading> Read(const TRequest& request) override;
  TFileWindow::Change Refresh() override;
  const std::vector<std::string>& Problems() const override { return problems_; }
  bool EndsInsideRecord() const override { return endsInsideRecord_; }
  std::optional<std::string> HeadProblem() const override {
    return headProblem_.empty() ? std::nullopt : std::optional(headProblem_);
  }

  // The channels as a variable list: each by its name, code 0.
  class TList : public TListView {
   public:
    int32_t Count() const override { return static_cast<int32_t>(names->size()); }
    std::string Name(int32_t entry) const override { return (*names)[static_cast<size_t>(entry)]; }
    int32_t Code(int32_t) const override { return 0; }
    const std::vector<std::string>* names = nullptr;
  };

  // Reads the head when it is not read yet: false while it is not wholly written. Throws
  // Error for a damaged head.
  bool ReadHead();
  const TXtvHead& Head() const { return head_; }
  int64_t Size() const { return window_.Size(); }
  const TList& List() const { return list_; }
  // Reads the edits from offset `from` on, each to onRecord (false stops), until the end
  // block, the file's end or an edit not wholly written; returns where the next scan goes
  // on. Throws Error naming a damaged block by its offset and tag.
  int64_t ScanEdits(int64_t from, const std::function<bool(const TRecordView&)>& onRecord,
                    const TProgress& onProgress, bool& stopped);
  // The same read straight into `room`: up to `capacity` whole edits from offset `at`,
  // each checked as ScanEdits checks it; `last` when the scan's end is met after them.
  // Safe on several threads at once. A scan read so begins with BeginScan and ends with
  // NoteEnd, which tell the problems as ScanEdits tells them.
  TRawPiece ReadEditsAt(int64_t at, unsigned char* room, size_t capacity) const;
  void BeginScan();
  // At the end of a scan at `at`: whether it ends inside an edit, and whether the head
  // promises more edits than were read.
  void NoteEnd(int64_t at, bool insideEdit);

 private:
  // Whether the `available` bytes at `at` (fewer than an edit at the file's end) begin the
  // end block; throws Error for a block that is no edit, or an edit damaged.
  bool IsEnd(const unsigned char* bytes, size_t available, int64_t at) const;

  std::filesystem::path path_;
  TFileWindow window_;
  bool headRead_ = false;
  std::string headProblem_;  // why the head did not read: the file ends inside it
  TXtvHead head_;
  TList list_;
  std::unordered_map<std::string, size_t> channelOf_;
  std::vector<std::string> problems_;
  bool endsInsideRecord_ = false;
};

}  // namespace telk
