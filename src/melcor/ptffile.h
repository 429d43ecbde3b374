#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "melcor/ptfkeys.h"
#include "reading/resultfile.h"
#include "shell/filewindow.h"

namespace telk {

// A MELCOR plot file: Fortran records (a length word, the body, the length again) in the
// byte order of the machine that wrote it. Four-character marks tell what follows: `./*/`
// and a block (`TITL`, the title; `KEY `, the variable list in five records), `.SP/` and a
// text naming an index, `.TR/` and a record of one time (its time, time step, CPU time and
// cycle number, then a value per column). A KEY block that comes again starts a new variable
// list, as a restart that changed what is plotted writes it. Read through a window, a record
// at a time; followed as the code writes more.
class TPtfFile : public TResultFile {
 public:
  // Throws Error when the file does not open.
  explicit TPtfFile(const std::filesystem::path& path);

  TResultKind Kind() const override { return TResultKind::MelcorFile; }
  TNaming Naming() const override { return TNaming::NameOnly; }
  const std::filesystem::path& Path() const override { return path_; }
  // The last variable list's; read from the head alone when the records that follow it are
  // all of its rows (nearly every file).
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

  // A KEY block's list as a variable list: each word of a row by its name, code 0.
  class TList : public TListView {
   public:
    explicit TList(TPtfKeys keys) : keys(std::move(keys)) {}
    int32_t Count() const override { return static_cast<int32_t>(keys.names.size()); }
    std::string Name(int32_t entry) const override {
      return keys.names[static_cast<size_t>(entry)];
    }
    int32_t Code(int32_t) const override { return 0; }
    TPtfKeys keys;
  };

  // Reads the head (the blocks before the first row) when it is not read yet: false while it
  // is not wholly written. Throws Error for a damaged head.
  bool ReadHead();
  const std::shared_ptr<const TList>& HeadList() const { return headList_; }
  TPtfOrder Order() const { return order_; }
  int64_t RowsStart() const { return rowsAt_; }
  int64_t Size() const { return window_.Size(); }

  // Reads on from `from` (a mark's offset): each new list to onList, each row to onRecord
  // (false stops), until the file's end or a record not wholly written; returns where the next
  // scan goes on. `list` is the list the rows follow, changed by a KEY block. Throws Error
  // naming a damaged record by its offset.
  // `cycleAsked`: whether the cycle number is among the values asked for.
  int64_t ScanRecords(int64_t from, std::shared_ptr<const TList>& list, bool cycleAsked,
                      const std::function<void(const TListView&)>& onList,
                      const std::function<bool(const TRecordView&)>& onRecord,
                      const TProgress& onProgress, bool& stopped);

  // Bytes from one row (its mark, its record) to the next when every record after the head
  // is a row of the head's list (the same length each), as nearly every file is; 0 otherwise.
  size_t RowStride();
  // Where a row's values stand in it: its time, and the time step on (the words after it).
  static constexpr size_t kRowTimeAt = 16;
  // Up to `capacity` whole rows from offset `at` straight into `room`, each checked as a scan
  // checks it, its cycle number made a real as the scan gives it; `last` when the file's end
  // is met after them. Safe on several threads at once.
  TRawPiece ReadRowsAt(int64_t at, unsigned char* room, size_t capacity) const;
  void BeginScan();
  // At the end of a scan at `at`: whether it ends inside a record.
  void NoteEnd(int64_t at, bool insideRecord);

 private:
  struct TRecord {
    int64_t at = 0;       // its first length word
    uint32_t length = 0;  // of its body
    int64_t Body() const { return at + 4; }
    int64_t End() const { return at + 8 + length; }
  };
  // The record at `at`; false when the file ends inside it. Throws Error when its length
  // words disagree.
  bool RecordAt(int64_t at, TRecord& record);
  std::string BodyText(const TRecord& record);
  // A mark (a record of four characters) at `at`; false when the file ends inside it.
  bool MarkAt(int64_t at, TRecord& record, std::string& mark);
  // What stands at a mark's offset `at`, and where the next mark is (`next`).
  enum class TUnit { Row, Keys, Title, Text, Cut };
  TUnit UnitAt(int64_t at, int64_t& next, TRecord& data, std::shared_ptr<const TList>& keys,
               std::string& text);
  // The KEY block's five records from `at`; false when the file ends inside them.
  bool ReadKeys(int64_t at, int64_t& next, std::shared_ptr<const TList>& list);
  [[noreturn]] void Fail(int64_t at, const std::string& what) const;

  std::filesystem::path path_;
  TFileWindow window_;
  TPtfOrder order_;
  bool headRead_ = false;
  std::string headProblem_;
  std::shared_ptr<const TList> headList_;
  std::unordered_map<std::string, size_t> wordOf_;  // the head list's words by name
  TPtfNames names_;
  int64_t rowsAt_ = 0;
  std::vector<std::string> problems_;
  bool endsInsideRecord_ = false;
};

// Whether the first bytes of a file are a MELCOR plot file's: a record of four bytes `./*/`,
// in either byte order.
bool LooksLikePtf(std::string_view head);

}  // namespace telk
