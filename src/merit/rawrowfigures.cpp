#include "merit/rawrowfigures.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "merit/columnslots.h"
#include "merit/rowfigures.h"

namespace telk {
namespace {

// The most threads that read and step: the copy out of the system's cache is bound by the
// memory's speed, which a few processors reach.
constexpr size_t kMostReaders = 4;

// A piece of the file read at once, its rows as the reading took them, and the batches they
// are stepped as (their memory kept from piece to piece).
struct TRoom {
  // Not zeroed first: the reading fills what is stepped, and its threads bring the memory in
  // as they read, each its own, where zeroing would have the first thread do it all.
  std::unique_ptr<unsigned char[]> bytes;
  TRawRows rows;
  std::vector<TRowBatch> batches;
  size_t runs = 0;  // the batches of the rows it holds now
};

// The readers: each reads every n-th room of the file into one of two rooms of its own;
// in its turn takes the room's rows in the file's order (the times, the window, the
// file's end); and steps its own share of the columns through every room taken, its own
// and the others', in the file's order. The file is copied in by all the processors at
// once and its columns stepped by all at once. A thread that waits steps what it can
// meanwhile, so none waits for a room that another would step only after it. A room read
// past the file's end or after a failure is left.
class TReaders {
 public:
  TReaders(TResultReading& reading, TRowFigures& figures, const TProgress& onProgress,
           size_t pieceBytes, float earlier)
      : reading_(reading),
        figures_(figures),
        onProgress_(onProgress),
        pieceBytes_(pieceBytes),
        earlier_(earlier),
        slots_(figures.Columns()) {}

  // Where each item was stepped.
  const TColumnSlots& Slots() const { return slots_; }

  void Run(size_t readers) {
    std::vector<std::thread> others;
    try {
      Share(readers);
      for (size_t t = 1; t < readers; ++t) {
        others.emplace_back([this, t] { Read(t); });
      }
    } catch (const std::system_error&) {
      // The system gives no more threads: those started leave before the first turn, which
      // is this thread's, and this thread reads alone.
      Stop();
      for (std::thread& other : others) other.join();
      others.clear();
      over_ = false;
      Share(1);
    }
    Read(0);
    for (std::thread& other : others) other.join();
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  static constexpr size_t kRoomsEach = 2;

  // `readers` threads, each with its rooms and its share of the columns.
  void Share(size_t readers) {
    readers_ = readers;
    rooms_.clear();
    rooms_.resize(readers * kRoomsEach);
    const size_t roomBytes = reading_.RawRoomBytes(pieceBytes_);
    for (TRoom& room : rooms_)
      room.bytes = std::make_unique_for_overwrite<unsigned char[]>(roomBytes);
    ShareColumns();
    stepped_.assign(readers, 0);
  }

  // Each thread's share of the columns: whole vectors of eight, the last share taking what
  // is left.
  void ShareColumns() {
    const size_t columns = figures_.Columns();
    const size_t each = (columns / readers_ + 7) / 8 * 8;
    shares_.assign(readers_ + 1, columns);
    for (size_t t = 0; t < readers_; ++t) shares_[t] = std::min(columns, t * each);
  }

  // The room that holds the seq-th room of the file.
  TRoom& RoomOf(size_t seq) {
    return rooms_[(seq % readers_) * kRoomsEach + seq / readers_ % kRoomsEach];
  }

  void Stop() {
    {
      std::lock_guard lock(mutex_);
      over_ = true;
    }
    changed_.notify_all();
  }

  // Steps thread t's columns through the next room taken, if there is one; false if not.
  // Called and left with the lock held.
  bool StepNext(size_t t, std::unique_lock<std::mutex>& lock) {
    if (stepped_[t] >= taken_) return false;
    TRoom& room = RoomOf(stepped_[t]);
    lock.unlock();
    for (size_t b = 0; b < room.runs; ++b) {
      figures_.StepBatch(room.batches[b], shares_[t], shares_[t + 1]);
    }
    lock.lock();
    ++stepped_[t];
    changed_.notify_all();
    return true;
  }

  // Waits, stepping meanwhile, until `ready` holds or the reading is over.
  template <typename Ready>
  void WaitStepping(size_t t, std::unique_lock<std::mutex>& lock, const Ready& ready) {
    while (!ready() && !over_) {
      if (!StepNext(t, lock)) changed_.wait(lock);
    }
  }

  void Read(size_t t) {
    std::unique_lock lock(mutex_);
    for (size_t seq = t;; seq += readers_) {
      // The room to read into is free once every thread has stepped the room it held.
      WaitStepping(t, lock, [&] {
        return seq < readers_ * kRoomsEach ||
               *std::min_element(stepped_.begin(), stepped_.end()) > seq - readers_ * kRoomsEach;
      });
      if (over_) break;
      lock.unlock();
      TRoom& room = RoomOf(seq);
      TRawPiece piece;
      std::exception_ptr failure;
      try {
        piece = reading_.ReadRawPiece(seq, pieceBytes_, room.bytes.get());
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      WaitStepping(t, lock, [&] { return taken_ == seq; });
      if (over_) break;
      lock.unlock();
      // This room's turn: no other thread takes rows until it is passed on.
      bool taken = false, goOn = false;
      try {
        if (failure) std::rethrow_exception(failure);
        // Rows the reading did not take (it was stopped) are not stepped.
        room.rows.Clear();
        if (reading_.TakeRawPiece(room.bytes.get(), piece, room.rows, onProgress_)) {
          BeginRuns(t, room);
          taken = true;
          goOn = !piece.last;
        }
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure) failure_ = failure;
      if (taken) ++taken_;
      if (!goOn) over_ = true;
      changed_.notify_all();
    }
    // Every room taken is stepped through this thread's columns before it leaves.
    while (StepNext(t, lock)) {
    }
  }

  // Each run of the room's rows as a batch, begun, its places in the slots' order. Items a
  // list added get columns of their own, begun as the value they had in every row before
  // (the rows of the room before the list give it too). A list whose rows lie scattered over
  // the slots rearranges them as it lays its items; the room's runs of an earlier list are
  // then scattered instead. Either is done once every room before is stepped.
  void BeginRuns(size_t t, TRoom& room) {
    const std::vector<TRawRun>& runs = room.rows.Runs();
    unsigned char unplaced[sizeof(float)];
    std::memcpy(unplaced, &earlier_, sizeof unplaced);
    if (room.rows.bigEndian) std::reverse(std::begin(unplaced), std::end(unplaced));
    size_t items = figures_.Columns();
    for (size_t r = 0; r < runs.size(); ++r) {
      if (r > 0 && runs[r].columns == runs[r - 1].columns) continue;
      for (const TRawColumns& columns : *runs[r].columns) {
        items = std::max(items, columns.item + columns.count);
      }
    }
    std::vector<size_t> before;
    if (!runs.empty() && (runs.back().columns != layout_ || items > slots_.Slots())) {
      layout_ = runs.back().columns;
      slots_.Add(items - slots_.Slots());
      if (TColumnSlots::Scattered(slots_.PlacesOf(*layout_, unplaced), slots_.Slots())) {
        before = slots_.ArrangeAs(*layout_);
      }
      placesLaidOut_.reset();
    }
    const bool grown = items > figures_.Columns();
    const bool rearranged = !std::is_sorted(before.begin(), before.end());
    if (grown || rearranged) {
      std::unique_lock lock(mutex_);
      while (*std::min_element(stepped_.begin(), stepped_.end()) < taken_) {
        if (!StepNext(t, lock)) changed_.wait(lock);
      }
      if (grown) {
        figures_.AddColumns(items - figures_.Columns(), earlier_);
        ShareColumns();
      }
      if (rearranged) figures_.Rearrange(before);
    }
    room.runs = 0;
    for (const TRawRun& run : runs) {
      if (run.columns != placesLaidOut_) {
        placesLaidOut_ = run.columns;
        places_ = slots_.PlacesOf(*run.columns, unplaced);
      }
      if (room.runs == room.batches.size()) room.batches.emplace_back();
      TRowBatch& batch = room.batches[room.runs++];
      batch.places.clear();
      for (const TSlotPlace& place : places_) {
        batch.places.push_back({place.from, place.to,
                                place.fixed != nullptr ? place.fixed : run.first + place.at,
                                place.fixed != nullptr ? 0 : run.stride});
      }
      batch.count = run.count;
      batch.bigEndian = room.rows.bigEndian;
      batch.times = room.rows.Times() + run.times;
      figures_.BeginBatch(batch);
    }
  }

  TResultReading& reading_;
  TRowFigures& figures_;
  const TProgress& onProgress_;
  size_t pieceBytes_;
  float earlier_;  // an added item's value before its list
  size_t readers_ = 1;
  std::vector<TRoom> rooms_;
  std::vector<size_t> shares_;  // thread t steps the columns from shares_[t] to shares_[t + 1]
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t taken_ = 0;             // the rooms whose rows are taken, in the file's order
  std::vector<size_t> stepped_;  // per thread: the rooms it has stepped its columns through
  bool over_ = false;            // the end met, the reading stopped or failed: no more rooms read
  std::exception_ptr failure_;
  // The turn's: the slots, the layout of the last room's last rows and the places of the
  // last layout laid out in them.
  TColumnSlots slots_;
  TRawLayout layout_;
  TRawLayout placesLaidOut_;
  std::vector<TSlotPlace> places_;
};

}  // namespace

std::vector<std::optional<THistoryFigures>> ReadRawRowFigures(
    TResultReading& reading, size_t columns, const std::vector<double>& crossValues,
    const TProgress& onProgress, const TRawRowSharing& sharing, float earlier) {
  TRowFigures figures(columns, crossValues, 0);
  const size_t processors = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = sharing.threads > 0 ? sharing.threads : std::min(processors, kMostReaders);
  TReaders readers(reading, figures, onProgress, sharing.pieceBytes, earlier);
  readers.Run(threads);
  std::vector<std::optional<THistoryFigures>> inSlots = figures.Figures();
  std::vector<std::optional<THistoryFigures>> all(inSlots.size());
  for (size_t k = 0; k < all.size(); ++k) all[k] = std::move(inSlots[readers.Slots().SlotOf(k)]);
  return all;
}

}  // namespace telk
