#include "merit/rawrowfigures.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "merit/rowfigures.h"

namespace telk {
namespace {

// A room holds about this much of the file: it stays in the cache of the processor that read
// it while the same processor steps the columns through it.
constexpr size_t kRoomBytes = size_t{1} << 19;
// The most threads that read: the stepping goes room after room, so more readers than this
// only wait for their turn.
constexpr size_t kMostReaders = 4;

// Rows read at once, and the batch each run of them is stepped as (its memory kept).
struct TRoom {
  std::vector<unsigned char> bytes;
  std::vector<float> times;
  TRowBatch batch;
};

// Each run of a room's `rows` rows whose times are inside the window (not NaN) as a batch.
void AddRuns(TRoom& room, size_t rows, const TRawRowLayout& layout, TRowFigures& figures) {
  size_t r = 0;
  while (r < rows) {
    if (std::isnan(room.times[r])) {
      ++r;
      continue;
    }
    size_t end = r + 1;
    while (end < rows && !std::isnan(room.times[end])) ++end;
    TRowBatch& batch = room.batch;
    batch.values = room.bytes.data() + r * layout.stride + layout.valuesAt;
    batch.stride = layout.stride;
    batch.count = end - r;
    batch.bigEndian = true;
    batch.times = room.times.data() + r;
    figures.AddBatch(batch);
    r = end;
  }
}

// The readers: each reads every n-th room of the file into a room of its own, waits for its
// turn, takes the rooms's rows in the file's order and steps every column through them, and
// reads on. While one steps, the others read: the file is copied in by all the processors
// at once, and each steps the values its own processor just read. A room read past the
// file's end or after a failure is left.
class TReaders {
 public:
  TReaders(TResultReading& reading, const TRawRowLayout& layout, TRowFigures& figures,
           const TReadProgress& onProgress)
      : reading_(reading), layout_(layout), figures_(figures), onProgress_(onProgress) {}

  void Run(size_t readers) {
    std::vector<std::thread> others;
    try {
      for (size_t t = 1; t < readers; ++t) {
        others.emplace_back([this, t, readers] { Read(t, readers); });
      }
    } catch (const std::system_error&) {
      // The system gives no more threads: those started leave before the first turn, which
      // is this thread's, and this thread reads alone.
      Stop();
      for (std::thread& other : others) other.join();
      others.clear();
      over_ = false;
      readers = 1;
    }
    Read(0, readers);
    for (std::thread& other : others) other.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Stop() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    turned_.notify_all();
  }

  void Read(size_t first, size_t readers) {
    TRoom room;
    const size_t capacity = std::max<size_t>(1, kRoomBytes / layout_.stride);
    room.bytes.resize(capacity * layout_.stride);
    room.times.resize(capacity);
    for (size_t seq = first;; seq += readers) {
      {
        std::lock_guard lock(mutex_);
        if (over_) return;
      }
      TRawPiece piece;
      std::exception_ptr failure;
      try {
        piece = reading_.ReadRawRowsAt(seq * capacity, room.bytes.data(), capacity);
      } catch (...) {
        failure = std::current_exception();
      }
      std::unique_lock lock(mutex_);
      turned_.wait(lock, [&] { return turn_ == seq || over_; });
      if (over_) return;
      lock.unlock();
      // This room's turn: no other thread takes rows or steps until it is passed on.
      bool goOn = false;
      try {
        if (failure) std::rethrow_exception(failure);
        // Rows the reading did not take (it was stopped) have no times: none are stepped.
        if (reading_.TakeRawRows(room.bytes.data(), piece, room.times.data(), onProgress_)) {
          AddRuns(room, piece.rows, layout_, figures_);
          goOn = !piece.last;
        }
      } catch (...) {
        failure = std::current_exception();
        goOn = false;
      }
      lock.lock();
      if (failure) failure_ = failure;
      if (!goOn) over_ = true;
      ++turn_;
      lock.unlock();
      turned_.notify_all();
    }
  }

  TResultReading& reading_;
  const TRawRowLayout& layout_;
  TRowFigures& figures_;
  const TReadProgress& onProgress_;
  std::mutex mutex_;
  std::condition_variable turned_;
  size_t turn_ = 0;    // the room whose rows are taken next
  bool over_ = false;  // the end met, the reading stopped or failed: no more rooms
  std::exception_ptr failure_;
};

}  // namespace

std::vector<std::optional<THistoryFigures>> ReadRawRowFigures(
    TResultReading& reading, const TRawRowLayout& layout, size_t columns,
    const std::vector<double>& crossValues, const TReadProgress& onProgress) {
  TRowFigures figures(columns, crossValues, 0);
  const size_t processors = std::max(1u, std::thread::hardware_concurrency());
  TReaders(reading, layout, figures, onProgress).Run(std::min(processors, kMostReaders));
  return figures.Figures();
}

}  // namespace telk
