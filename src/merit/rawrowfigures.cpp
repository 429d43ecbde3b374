#include "merit/rawrowfigures.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "merit/rowfigures.h"

namespace telk {
namespace {

// A room holds about this much of the file: the rooms together fit a processor's cache
// (`stats --all` of 1 GB 0.8 times the time of rooms of 1 MB).
constexpr size_t kRoomBytes = size_t{1} << 19;
constexpr size_t kRooms = 4;
// Columns are split in whole cache lines of their state, so that no two threads write one.
constexpr size_t kColumnsALine = 16;

// Rows read at once, and the runs of them inside the window as batches.
struct TRoom {
  std::vector<unsigned char> bytes;
  std::vector<float> times;
  std::vector<TRowBatch> batches;  // the first `used` of them; their memory kept
  size_t used = 0;
};

// The runs of a room's `rows` rows whose times are inside the window (not NaN), each begun
// as a batch.
void BeginBatches(TRoom& room, size_t rows, const TRawRowLayout& layout, TRowFigures& figures) {
  room.used = 0;
  size_t r = 0;
  while (r < rows) {
    if (std::isnan(room.times[r])) {
      ++r;
      continue;
    }
    size_t end = r + 1;
    while (end < rows && !std::isnan(room.times[end])) ++end;
    if (room.used == room.batches.size()) room.batches.emplace_back();
    TRowBatch& batch = room.batches[room.used++];
    batch.values = room.bytes.data() + r * layout.stride + layout.valuesAt;
    batch.stride = layout.stride;
    batch.count = end - r;
    batch.bigEndian = true;
    batch.times = room.times.data() + r;
    figures.Begin(batch);
    r = end;
  }
}

// The columns each thread steps, in parts of whole lines: the reading thread's none when
// there are workers (reading the file is a worker's share of the work and more).
std::vector<size_t> ColumnBounds(size_t columns, size_t threads) {
  if (threads == 1) return {0, columns};
  std::vector<size_t> bounds{0, 0};
  const size_t workers = threads - 1;
  for (size_t t = 1; t < workers; ++t) {
    const size_t bound = columns * t / workers / kColumnsALine * kColumnsALine;
    bounds.push_back(std::clamp(bound, bounds.back(), columns));
  }
  bounds.push_back(columns);
  return bounds;
}

// The rooms and the threads that step them: the reading thread reads a room, begins its
// batches, hands it on and steps its own columns through it; each worker steps its columns
// through the rooms in turn. A room is read again once every thread is done with it.
class TRoomCrew {
 public:
  TRoomCrew(TRowFigures& figures, size_t threads)
      : figures_(figures),
        bounds_(ColumnBounds(figures.Columns(), threads)),
        done_(threads, 0),
        rooms_(kRooms) {
    for (size_t t = 1; t < threads; ++t) workers_.emplace_back([this, t] { Work(t); });
  }
  ~TRoomCrew() { Close(); }
  TRoomCrew(const TRoomCrew&) = delete;
  TRoomCrew& operator=(const TRoomCrew&) = delete;

  // The next room to read into, once every thread is done with it.
  TRoom& Free() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
      return *std::min_element(done_.begin(), done_.end()) + kRooms > published_;
    });
    return rooms_[published_ % kRooms];
  }
  // Hands the room on and steps the reading thread's columns through it.
  void Publish() {
    TRoom* room = nullptr;
    {
      std::lock_guard lock(mutex_);
      room = &rooms_[published_ % kRooms];
      ++published_;
    }
    changed_.notify_all();
    Step(*room, 0);
    {
      std::lock_guard lock(mutex_);
      ++done_[0];
    }
    changed_.notify_all();
  }
  // Waits for the workers to step every room handed on; throws what one threw.
  void Finish() {
    Close();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void Step(const TRoom& room, size_t thread) {
    for (size_t b = 0; b < room.used; ++b) {
      figures_.StepColumns(room.batches[b], bounds_[thread], bounds_[thread + 1]);
    }
  }

  void Work(size_t thread) {
    for (size_t seq = 0;; ++seq) {
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return published_ > seq || closed_; });
        if (published_ <= seq) return;
      }
      try {
        Step(rooms_[seq % kRooms], thread);
      } catch (...) {
        std::lock_guard lock(mutex_);
        if (!failure_) failure_ = std::current_exception();
      }
      {
        std::lock_guard lock(mutex_);
        ++done_[thread];
      }
      changed_.notify_all();
    }
  }

  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
  }

  TRowFigures& figures_;
  std::vector<size_t> bounds_;  // thread t steps the columns from bounds_[t] to bounds_[t + 1]
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t published_ = 0;      // rooms handed on
  std::vector<size_t> done_;  // rooms each thread has stepped
  bool closed_ = false;
  std::exception_ptr failure_;
  std::vector<TRoom> rooms_;
  std::vector<std::thread> workers_;
};

}  // namespace

std::vector<std::optional<THistoryFigures>> ReadRawRowFigures(
    TResultReading& reading, const TRawRowLayout& layout, size_t columns,
    const std::vector<double>& crossValues, const TReadProgress& onProgress) {
  TRowFigures figures(columns, crossValues, 0);
  // The reading thread, and a worker for every other processor while each has a few lines
  // of columns to step (a few columns are stepped sooner than handed on).
  const size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min(processors - 1, columns / (4 * kColumnsALine));
  const size_t threads = 1 + workers;
  const size_t capacity = std::max<size_t>(1, kRoomBytes / layout.stride);
  TRoomCrew crew(figures, threads);
  while (true) {
    TRoom& room = crew.Free();
    room.bytes.resize(capacity * layout.stride);
    room.times.resize(capacity);
    const size_t rows =
        reading.ReadRawRows(room.bytes.data(), capacity, room.times.data(), onProgress);
    if (rows == 0) break;
    BeginBatches(room, rows, layout, figures);
    crew.Publish();
  }
  crew.Finish();
  return figures.Figures();
}

}  // namespace telk
