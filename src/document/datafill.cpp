#include "document/datafill.h"

#include <algorithm>
#include <vector>

#include "results/resultfiles.h"
#include "shell/batchqueue.h"

namespace telk {
namespace {

// Rows of the table, side by side (`used` of them, in floats), and the room the columns are
// to have before they go in.
struct TRowBlock {
  std::vector<float> rows;
  size_t used = 0;
  size_t reserve = 0;
};

// Reads the rows of the file from `from` on into the table.
bool ReadRows(TResultReading& reading, TDataTable& table, const TProgress& onProgress,
              size_t expectedRows = 0) {
  // Rows gather in a block of about 256 KB that goes into the columns at once: row by row,
  // each value of a wide table would land in a memory page of its own. The reading writes
  // each row's values straight into the block.
  const size_t width = table.ColumnCount();
  const size_t blockValues = std::max<size_t>(16, (64 << 10) / width) * width;
  const size_t rowsBefore = table.DataRows();  // the table is the writer's from here on
  // The blocks go into the table on a thread of its own while the reading goes on: most of
  // that work is the system's first touch of the table's fresh memory.
  TBatchQueue<TRowBlock> writer(4, [&table](TRowBlock& block) {
    if (block.reserve > 0) table.Reserve(block.reserve);
    table.AppendRows({block.rows.data(), block.used});
  });
  TRowBlock block;
  block.rows.resize(blockValues);
  // Once some rows are in, the rest of the file tells how many more will come: the columns
  // get room for all of them at once instead of doubling (which can hold twice the data).
  // A later part of the file may hold more records to a megabyte (a restart that plots fewer
  // variables): the room is then made larger as soon as that shows. Rows the caller knows
  // of get their room at once, and no guess is made (a guess above them would copy the
  // columns into a larger room while the old one is still held).
  size_t reserved = 0;
  if (expectedRows > 0) {
    reserved = rowsBefore + expectedRows;
    block.reserve = reserved;
  }
  const bool guess = expectedRows == 0;
  size_t rows = 0;
  int64_t lastAt = 0;
  size_t lastRows = 0;
  const bool completed = reading.ScanInto(
      [&](float time) -> float* {
        if (block.used + width > block.rows.size()) {
          if (!writer.Hand(std::move(block))) return nullptr;
          block = writer.Spare();
          block.rows.resize(blockValues);
          block.used = 0;
          block.reserve = 0;
        }
        ++rows;
        float* row = block.rows.data() + block.used;
        block.used += width;
        row[0] = time;
        return row + 1;
      },
      [&](int64_t at, int64_t of) {
        if (guess && at > lastAt && rows > lastRows) {
          const double rowsPerByte =
              static_cast<double>(rows - lastRows) / static_cast<double>(at - lastAt);
          const size_t expected =
              rowsBefore + rows +
              static_cast<size_t>(rowsPerByte * static_cast<double>(of - at) * 1.05) + 16;
          if (expected > reserved) {
            reserved = expected;
            if (!writer.Hand({{}, 0, expected})) return false;
          }
        }
        lastAt = at;
        lastRows = rows;
        return !onProgress || onProgress(at, of);
      });
  if (block.used > 0) writer.Hand(std::move(block));
  writer.Finish();
  return completed;
}

}  // namespace

TExtractionResult FillDataTable(TResultFile& file, const TRequest& request, char sep,
                                TDataTable& table, const TProgress& onProgress,
                                size_t expectedRows) {
  table = TDataTable(DataTableHeader(request), sep);
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  ReadRows(*reading, table, onProgress, expectedRows);
  return reading->Result();
}

TFollowedFill::TFollowedFill(const std::filesystem::path& path, const TRequest& request, char sep)
    : file_(OpenResultFile(path)), request_(request), sep_(sep) {}

TFollowedFill::~TFollowedFill() = default;

TExtractionResult TFollowedFill::Fill(TDataTable& table, const TProgress& onProgress) {
  table = TDataTable(DataTableHeader(request_), sep_);
  reading_ = file_->Read(request_);
  ReadRows(*reading_, table, onProgress);
  return reading_->Result();
}

TFollowedFill::TRefresh TFollowedFill::Refresh(TDataTable& table) {
  switch (file_->Refresh()) {
    case TFileWindow::Change::None:
      return TRefresh::Nothing;
    case TFileWindow::Change::Shrank:
    case TFileWindow::Change::Replaced:
      Fill(table);
      return TRefresh::Refilled;
    case TFileWindow::Change::Grew:
      break;
  }
  if (reading_ == nullptr) {
    Fill(table);
    return TRefresh::Refilled;
  }
  const size_t rows = table.DataRows();
  ReadRows(*reading_, table, {});
  return table.DataRows() > rows ? TRefresh::Appended : TRefresh::Nothing;
}

}  // namespace telk
