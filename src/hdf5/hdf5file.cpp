#include "hdf5/hdf5file.h"

#include <fcntl.h>
#include <hdf5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>

#include "shell/batchqueue.h"
#include "shell/error.h"
#include "shell/lettercase.h"

namespace telk {
namespace {

// The library as Debian builds it is not safe for threads: every call goes through this.
std::mutex& LibraryLock() {
  static std::mutex lock;
  return lock;
}

// An identifier of the library's, closed with its own function when it goes.
class THandle {
 public:
  THandle() = default;
  THandle(hid_t id, herr_t (*close)(hid_t)) : id_(id), close_(close) {}
  THandle(THandle&& other) noexcept
      : id_(std::exchange(other.id_, H5I_INVALID_HID)), close_(other.close_) {}
  THandle& operator=(THandle&& other) noexcept {
    std::swap(id_, other.id_);
    std::swap(close_, other.close_);
    return *this;
  }
  ~THandle() { Close(); }
  hid_t Get() const { return id_; }
  bool Valid() const { return id_ >= 0; }
  // Closes now; false when the library fails to.
  bool Close() {
    if (id_ < 0) return true;
    return close_(std::exchange(id_, H5I_INVALID_HID)) >= 0;
  }

 private:
  hid_t id_ = H5I_INVALID_HID;
  herr_t (*close_)(hid_t) = nullptr;
};

}  // namespace

// The rows of a chunk, a column each: the time, then each variable's values (float or
// double). `last`: no chunk comes after it.
// A chunk's rows, a column of room for the chunk's rows per variable written (its values are
// written in place, never zeroed first: zeroing them took a tenth of the extraction).
struct THdf5Chunk {
  std::vector<float> times;
  std::vector<std::unique_ptr<float[]>> narrow;
  std::vector<std::unique_ptr<double[]>> doubles;
  bool last = false;
};

struct THdf5Writer::TState {
  std::filesystem::path path;
  std::string temporary;
  std::vector<THdf5Variable> variables;
  std::vector<bool> wide;     // float64: the item scales
  std::vector<bool> written;  // false for a repeat of a variable before it
  size_t chunkRows = 0;
  THandle file;
  THandle time;
  std::vector<THandle> datasets;
  THdf5Chunk current;  // gathered by the reading thread
  uint64_t rows = 0;   // written to the datasets so far
  bool made = false;   // the datasets
  bool committed = false;
  TAbsent absent = TAbsent::Zero;
  // The temporary file, for telling the system to start writing what the library wrote.
  int writeback = -1;
  // Chunks are written into the file on a thread of its own, while the next is gathered.
  std::unique_ptr<TBatchQueue<THdf5Chunk>> queue;
};

namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& what) {
  throw Error("Не удалось записать файл HDF5 " + path.string() + ": " + what);
}

void Check(bool ok, const std::filesystem::path& path, const std::string& what) {
  if (!ok) Fail(path, what);
}

void StringAttribute(hid_t object, const char* name, const std::string& value,
                     const std::filesystem::path& path) {
  THandle type(H5Tcopy(H5T_C_S1), H5Tclose);
  H5Tset_size(type.Get(), H5T_VARIABLE);
  H5Tset_cset(type.Get(), H5T_CSET_UTF8);
  THandle space(H5Screate(H5S_SCALAR), H5Sclose);
  THandle attribute(H5Acreate2(object, name, type.Get(), space.Get(), H5P_DEFAULT, H5P_DEFAULT),
                    H5Aclose);
  const char* text = value.c_str();
  Check(attribute.Valid() && H5Awrite(attribute.Get(), type.Get(), &text) >= 0, path,
        std::string("атрибут ") + name);
}

void NumberAttribute(hid_t object, const char* name, double value,
                     const std::filesystem::path& path) {
  THandle space(H5Screate(H5S_SCALAR), H5Sclose);
  THandle attribute(H5Acreate2(object, name, H5T_IEEE_F64LE, space.Get(), H5P_DEFAULT, H5P_DEFAULT),
                    H5Aclose);
  Check(attribute.Valid() && H5Awrite(attribute.Get(), H5T_NATIVE_DOUBLE, &value) >= 0, path,
        std::string("атрибут ") + name);
}

// An empty dataset along time that grows chunk by chunk.
THandle GrowingDataset(hid_t where, const std::string& name, hid_t fileType, size_t chunkRows,
                       const std::filesystem::path& path) {
  const hsize_t start = 0, most = H5S_UNLIMITED, chunk = chunkRows;
  THandle space(H5Screate_simple(1, &start, &most), H5Sclose);
  THandle properties(H5Pcreate(H5P_DATASET_CREATE), H5Pclose);
  H5Pset_chunk(properties.Get(), 1, &chunk);
  // Every chunk is written whole: filling it first would only be undone.
  H5Pset_fill_time(properties.Get(), H5D_FILL_TIME_NEVER);
  // No chunk cache: each chunk is written whole, once; a cache of its own for each of
  // thousands of datasets would hold a megabyte of each.
  THandle access(H5Pcreate(H5P_DATASET_ACCESS), H5Pclose);
  H5Pset_chunk_cache(access.Get(), 0, 0, 1.0);
  THandle dataset(H5Dcreate2(where, name.c_str(), fileType, space.Get(), H5P_DEFAULT,
                             properties.Get(), access.Get()),
                  H5Dclose);
  Check(dataset.Valid(), path, "набор данных " + name);
  return dataset;
}

// Appends `count` values to a dataset of `before` values.
void Append(hid_t dataset, hid_t memoryType, const void* values, uint64_t before, size_t count,
            const std::filesystem::path& path) {
  const hsize_t size = before + count, offset = before, length = count;
  bool ok = H5Dset_extent(dataset, &size) >= 0;
  THandle fileSpace(H5Dget_space(dataset), H5Sclose);
  ok =
      ok && fileSpace.Valid() &&
      H5Sselect_hyperslab(fileSpace.Get(), H5S_SELECT_SET, &offset, nullptr, &length, nullptr) >= 0;
  THandle memorySpace(H5Screate_simple(1, &length, nullptr), H5Sclose);
  ok = ok &&
       H5Dwrite(dataset, memoryType, memorySpace.Get(), fileSpace.Get(), H5P_DEFAULT, values) >= 0;
  Check(ok, path, "запись значений");
}

}  // namespace

size_t THdf5Writer::ChunkRows(size_t variables) {
  return std::clamp<size_t>((size_t{32} << 20) / (4 * (variables + 1)), 1024, 65536);
}

THdf5Writer::THdf5Writer(const std::filesystem::path& path, const THdf5Source& source,
                         std::vector<THdf5Variable> variables)
    : state_(std::make_unique<TState>()) {
  TState& s = *state_;
  s.path = path;
  s.variables = std::move(variables);
  s.chunkRows = ChunkRows(s.variables.size());
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  s.temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(s.temporary.data());
  if (fd < 0) Fail(path, std::strerror(errno));
  ::fchmod(fd, 0644);
  ::close(fd);

  try {
    Open(source);
  } catch (...) {
    {
      const std::lock_guard lock(LibraryLock());
      s.datasets.clear();
      s.time.Close();
      s.file.Close();
    }
    ::unlink(s.temporary.c_str());
    throw;
  }
  // The chunks go to the disk while the next are read, not all at the final fsync: the
  // durable write overlaps the reading instead of following it.
  s.writeback = ::open(s.temporary.c_str(), O_RDONLY | O_CLOEXEC);
  Prepare(s.current);
  s.queue =
      std::make_unique<TBatchQueue<THdf5Chunk>>(2, [this](THdf5Chunk& chunk) { Write(chunk); });
}

void THdf5Writer::Prepare(THdf5Chunk& chunk) const {
  const TState& s = *state_;
  chunk.last = false;
  chunk.times.reserve(s.chunkRows);
  chunk.narrow.resize(s.variables.size());
  chunk.doubles.resize(s.variables.size());
  for (size_t k = 0; k < s.variables.size(); ++k) {
    if (!s.written[k]) continue;
    if (s.wide[k]) {
      if (!chunk.doubles[k])
        chunk.doubles[k] = std::make_unique_for_overwrite<double[]>(s.chunkRows);
    } else if (!chunk.narrow[k]) {
      chunk.narrow[k] = std::make_unique_for_overwrite<float[]>(s.chunkRows);
    }
  }
}

void THdf5Writer::Open(const THdf5Source& source) {
  TState& s = *state_;
  const std::filesystem::path& path = s.path;
  const std::lock_guard lock(LibraryLock());
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);  // its faults are told as ours
  // The newer object headers are several times smaller: a file of thousands of datasets
  // and few records is mostly headers.
  THandle access(H5Pcreate(H5P_FILE_ACCESS), H5Pclose);
  H5Pset_libver_bounds(access.Get(), H5F_LIBVER_V18, H5F_LIBVER_LATEST);
  s.file =
      THandle(H5Fcreate(s.temporary.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, access.Get()), H5Fclose);
  if (!s.file.Valid()) Fail(path, "файл не создаётся");
  const hid_t root = s.file.Get();
  StringAttribute(root, "source", source.file, path);
  NumberAttribute(root, "start", source.start, path);
  NumberAttribute(root, "end", source.end, path);
  NumberAttribute(root, "shift", source.shift, path);
  StringAttribute(root, "units", source.units, path);
  StringAttribute(root, "absent", source.absent == TAbsent::Nan ? "nan" : "zero", path);
  s.absent = source.absent;
  s.datasets.resize(s.variables.size());
  std::set<std::pair<std::string, std::string>> seen;
  for (const THdf5Variable& variable : s.variables) {
    // The time itself is /time; a variable asked for twice is written once.
    const bool time = AsciiLower(variable.item.Name) == "time";
    s.written.push_back(!time && seen.emplace(variable.item.Name, variable.item.CodeText).second);
    s.wide.push_back(IsScaled(variable.item));
  }
}

// The datasets are made with the first chunk: a file of fewer records than a chunk holds
// gets chunks of just its records (a chunk of thousands of rows for each of thousands of
// variables would make a file of a few records tens of megabytes).
void THdf5Writer::MakeDatasets(size_t chunkRows) {
  TState& s = *state_;
  const std::filesystem::path& path = s.path;
  const hid_t root = s.file.Get();
  s.time = GrowingDataset(root, "time", H5T_IEEE_F32LE, chunkRows, path);
  StringAttribute(s.time.Get(), "unit", "s", path);
  StringAttribute(s.time.Get(), "description", "время (со сдвигом)", path);
  std::map<std::string, THandle> groups;
  for (size_t k = 0; k < s.variables.size(); ++k) {
    if (!s.written[k]) continue;
    const THdf5Variable& variable = s.variables[k];
    const std::string name = variable.item.Name.empty() ? "_" : variable.item.Name;
    const hid_t type = s.wide[k] ? H5T_IEEE_F64LE : H5T_IEEE_F32LE;
    if (variable.item.CodeText.empty()) {  // a channel of one name: /alpn-10A01
      s.datasets[k] = GrowingDataset(root, name, type, chunkRows, path);
    } else {
      auto group = groups.find(name);
      if (group == groups.end()) {
        THandle made(H5Gcreate2(root, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT),
                     H5Gclose);
        Check(made.Valid(), path, "группа " + name);
        group = groups.emplace(name, std::move(made)).first;
      }
      s.datasets[k] =
          GrowingDataset(group->second.Get(), variable.item.CodeText, type, chunkRows, path);
    }
    const hid_t dataset = s.datasets[k].Get();
    StringAttribute(dataset, "description", variable.description, path);
    StringAttribute(dataset, "unit", variable.unit, path);
    NumberAttribute(dataset, "multiplier", variable.item.Multiplier, path);
    NumberAttribute(dataset, "addend", variable.item.Addend, path);
  }
  s.made = true;
}

THdf5Writer::~THdf5Writer() {
  state_->queue.reset();  // its thread may still be writing
  if (state_->writeback >= 0) ::close(state_->writeback);
  if (state_->committed) return;
  {
    const std::lock_guard lock(LibraryLock());
    state_->datasets.clear();
    state_->time.Close();
    state_->file.Close();
  }
  ::unlink(state_->temporary.c_str());
}

void THdf5Writer::AppendRows(const float* rows, size_t count, size_t stride) {
  TState& s = *state_;
  THdf5Chunk& chunk = s.current;
  // A tile of rows at a time, column by column: the tile stays in the cache while each
  // column's values are gathered from it (column by column over all rows, every value
  // would be a miss of its own).
  constexpr size_t kTileRows = 64;
  for (size_t r = 0; r < count;) {
    const size_t take = std::min({count - r, s.chunkRows - chunk.times.size(), kTileRows});
    const float* tile = rows + r * stride;
    const size_t before = chunk.times.size();
    for (size_t i = 0; i < take; ++i) chunk.times.push_back(tile[i * stride]);
    // Written through a pointer into each column's room (a push of each value, with its
    // check of the room, took a fifth of the whole extraction).
    for (size_t k = 0; k < s.variables.size(); ++k) {
      if (!s.written[k]) continue;
      const float* column = tile + 1 + k;
      if (s.wide[k]) {
        const TQuerydata& item = s.variables[k].item;
        double* to = chunk.doubles[k].get() + before;
        for (size_t i = 0; i < take; ++i) to[i] = ShownValue(column[i * stride], item, s.absent);
      } else {
        float* to = chunk.narrow[k].get() + before;
        for (size_t i = 0; i < take; ++i)
          to[i] = ShownStoredValue(column[i * stride], s.absent) + 0.0f;
      }
    }
    r += take;
    if (chunk.times.size() == s.chunkRows) Hand();
  }
}

void THdf5Writer::Hand() {
  TState& s = *state_;
  if (!s.queue->Hand(std::move(s.current))) s.queue->Finish();  // throws what writing threw
  s.current = s.queue->Spare();
  Prepare(s.current);
}

void THdf5Writer::Write(THdf5Chunk& chunk) {
  TState& s = *state_;
  const std::lock_guard lock(LibraryLock());
  const size_t count = chunk.times.size();
  if (!s.made) MakeDatasets(chunk.last ? std::max<size_t>(count, 1) : s.chunkRows);
  if (count > 0) {
    Append(s.time.Get(), H5T_NATIVE_FLOAT, chunk.times.data(), s.rows, count, s.path);
    for (size_t k = 0; k < s.variables.size(); ++k) {
      if (!s.written[k]) continue;
      if (s.wide[k]) {
        Append(s.datasets[k].Get(), H5T_NATIVE_DOUBLE, chunk.doubles[k].get(), s.rows, count,
               s.path);
      } else {
        Append(s.datasets[k].Get(), H5T_NATIVE_FLOAT, chunk.narrow[k].get(), s.rows, count, s.path);
      }
    }
  }
  s.rows += count;
  if (s.writeback >= 0) ::sync_file_range(s.writeback, 0, 0, SYNC_FILE_RANGE_WRITE);
  chunk.times.clear();
}

void THdf5Writer::Commit() {
  TState& s = *state_;
  s.current.last = true;
  if (!s.queue->Hand(std::move(s.current))) s.queue->Finish();
  s.queue->Finish();
  {
    const std::lock_guard lock(LibraryLock());
    bool ok = true;
    for (THandle& dataset : s.datasets) ok = dataset.Close() && ok;
    ok = s.time.Close() && ok;
    ok = s.file.Close() && ok;
    Check(ok, s.path, "файл не закрывается");
  }
  // Whole on the disk before it takes the target's name.
  const int fd = ::open(s.temporary.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced || ::rename(s.temporary.c_str(), s.path.c_str()) != 0) {
    const int error = errno;
    ::unlink(s.temporary.c_str());
    Fail(s.path, std::strerror(error));
  }
  s.committed = true;
}

}  // namespace telk
