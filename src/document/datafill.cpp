#include "document/datafill.h"

#include "results/resultfiles.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace telk {
namespace {

// Puts blocks of rows into the table on a thread of its own, while the reading thread goes
// on: most of that work is the system's first touch of the table's fresh memory. At most a
// few blocks wait; their memory goes back to the reader for the next ones.
class TColumnWriter {
 public:
  explicit TColumnWriter(TDataTable& table) : table_(table), thread_([this] { Run(); }) {}
  ~TColumnWriter() { Close(); }
  TColumnWriter(const TColumnWriter&) = delete;
  TColumnWriter& operator=(const TColumnWriter&) = delete;

  // An empty block to fill, with the memory of one written before when there is one.
  std::vector<float> EmptyBlock() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    std::vector<float> block = std::move(spare_.back());
    spare_.pop_back();
    block.clear();
    return block;
  }
  // Hands a block over; false when writing has failed (Finish tells why).
  bool Hand(std::vector<float> block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_.size() < kWaitingBlocks || failure_; });
    if (failure_) return false;
    waiting_.push_back(std::move(block));
    changed_.notify_all();
    return true;
  }
  void Reserve(size_t rows) {
    std::lock_guard lock(mutex_);
    reserve_ = rows;
    changed_.notify_all();
  }
  // Waits until every block is in the table; throws what writing threw.
  void Finish() {
    Close();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr size_t kWaitingBlocks = 4;

  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
      changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return !waiting_.empty() || reserve_ > 0 || closed_; });
      const size_t reserve = std::exchange(reserve_, 0);
      if (waiting_.empty() && reserve == 0) return;  // closed, and nothing left
      std::vector<float> block;
      if (!waiting_.empty()) {
        block = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
      }
      lock.unlock();
      try {
        if (reserve > 0) table_.Reserve(reserve);
        table_.AppendRows(block);
      } catch (...) {
        lock.lock();
        failure_ = std::current_exception();
        waiting_.clear();
        changed_.notify_all();
        return;
      }
      lock.lock();
      spare_.push_back(std::move(block));
    }
  }

  TDataTable& table_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<float>> waiting_;
  std::vector<std::vector<float>> spare_;
  size_t reserve_ = 0;
  bool closed_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
};

// Reads the rows of the file from `from` on into the table.
bool ReadRows(TResultReading& reading, TDataTable& table, const TReadProgress& onProgress) {
  // Rows gather in a block of about 256 KB that goes into the columns at once: row by row,
  // each value of a wide table would land in a memory page of its own.
  const size_t width = table.ColumnCount();
  const size_t blockRows = std::max<size_t>(16, (64 << 10) / width);
  const size_t rowsBefore = table.DataRows();  // the table is the writer's from here on
  TColumnWriter writer(table);
  std::vector<float> block;
  block.reserve(blockRows * width);
  // Once some rows are in, the rest of the file tells how many more will come: the columns
  // get room for all of them at once instead of doubling (which can hold twice the data).
  // A later part of the file may hold more records to a megabyte (a restart that plots fewer
  // variables): the room is then made larger as soon as that shows.
  size_t reserved = 0;
  size_t rows = 0;
  int64_t lastAt = 0;
  size_t lastRows = 0;
  const bool completed = reading.Scan(
      [&](float time, const std::vector<float>& values) {
        ++rows;
        block.push_back(time);
        block.insert(block.end(), values.begin(), values.end());
        if (block.size() < blockRows * width) return true;
        if (!writer.Hand(std::move(block))) return false;
        block = writer.EmptyBlock();
        block.reserve(blockRows * width);
        return true;
      },
      [&](int64_t at, int64_t of) {
        if (at > lastAt && rows > lastRows) {
          const double rowsPerByte =
              static_cast<double>(rows - lastRows) / static_cast<double>(at - lastAt);
          const size_t expected =
              rowsBefore + rows +
              static_cast<size_t>(rowsPerByte * static_cast<double>(of - at) * 1.05) + 16;
          if (expected > reserved) {
            reserved = expected;
            writer.Reserve(expected);
          }
        }
        lastAt = at;
        lastRows = rows;
        return !onProgress || onProgress(at, of);
      });
  if (!block.empty()) writer.Hand(std::move(block));
  writer.Finish();
  return completed;
}

}  // namespace

TExtractionResult FillDataTable(TResultFile& file, const TRequest& request, char sep,
                                TDataTable& table, const TReadProgress& onProgress) {
  table = TDataTable(DataTableHeader(request), sep);
  const std::unique_ptr<TResultReading> reading = file.Read(request);
  ReadRows(*reading, table, onProgress);
  return reading->Result();
}

TFollowedFill::TFollowedFill(const std::filesystem::path& path, const TRequest& request, char sep)
    : file_(OpenResultFile(path)), request_(request), sep_(sep) {}

TFollowedFill::~TFollowedFill() = default;

TExtractionResult TFollowedFill::Fill(TDataTable& table, const TReadProgress& onProgress) {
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
