#include "hdf5/hdf5file.h"

#include <fcntl.h>
#include <hdf5.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <utility>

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
  // The rows waiting for the next chunk: the time, then each column's values.
  std::vector<float> times;
  std::vector<std::vector<float>> narrow;
  std::vector<std::vector<double>> doubles;
  uint64_t rows = 0;  // written to the datasets so far
  bool made = false;  // the datasets
  bool committed = false;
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
  THandle dataset(H5Dcreate2(where, name.c_str(), fileType, space.Get(), H5P_DEFAULT,
                             properties.Get(), H5P_DEFAULT),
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
  s.datasets.resize(s.variables.size());
  s.narrow.resize(s.variables.size());
  s.doubles.resize(s.variables.size());
  std::set<std::pair<std::string, std::string>> seen;
  for (const THdf5Variable& variable : s.variables) {
    // The time itself is /time; a variable asked for twice is written once.
    const bool time = AsciiLower(variable.item.Name) == "time";
    s.written.push_back(!time && seen.emplace(variable.item.Name, variable.item.CodeText).second);
    s.wide.push_back(IsScaled(variable.item));
  }
  for (size_t k = 0; k < s.variables.size(); ++k) {
    if (!s.written[k]) continue;
    if (s.wide[k]) {
      s.doubles[k].reserve(s.chunkRows);
    } else {
      s.narrow[k].reserve(s.chunkRows);
    }
  }
  s.times.reserve(s.chunkRows);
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
    const std::string code = variable.item.CodeText.empty() ? "_" : variable.item.CodeText;
    auto group = groups.find(name);
    if (group == groups.end()) {
      THandle made(H5Gcreate2(root, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), H5Gclose);
      Check(made.Valid(), path, "группа " + name);
      group = groups.emplace(name, std::move(made)).first;
    }
    s.datasets[k] = GrowingDataset(group->second.Get(), code,
                                   s.wide[k] ? H5T_IEEE_F64LE : H5T_IEEE_F32LE, chunkRows, path);
    const hid_t dataset = s.datasets[k].Get();
    StringAttribute(dataset, "description", variable.description, path);
    StringAttribute(dataset, "unit", variable.unit, path);
    NumberAttribute(dataset, "multiplier", variable.item.Multiplier, path);
    NumberAttribute(dataset, "addend", variable.item.Addend, path);
  }
  s.made = true;
}

THdf5Writer::~THdf5Writer() {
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
  for (size_t r = 0; r < count;) {
    const size_t take = std::min(count - r, s.chunkRows - s.times.size());
    for (size_t i = r; i < r + take; ++i) s.times.push_back(rows[i * stride]);
    for (size_t k = 0; k < s.variables.size(); ++k) {
      if (!s.written[k]) continue;
      const float* column = rows + r * stride + 1 + k;
      if (s.wide[k]) {
        const TQuerydata& item = s.variables[k].item;
        for (size_t i = 0; i < take; ++i)
          s.doubles[k].push_back(ScaledValue(column[i * stride], item));
      } else {
        for (size_t i = 0; i < take; ++i) s.narrow[k].push_back(column[i * stride] + 0.0f);
      }
    }
    r += take;
    if (s.times.size() == s.chunkRows) Flush(false);
  }
}

void THdf5Writer::Flush(bool last) {
  TState& s = *state_;
  const std::lock_guard lock(LibraryLock());
  const size_t count = s.times.size();
  if (!s.made) MakeDatasets(last ? std::max<size_t>(count, 1) : s.chunkRows);
  if (count == 0) return;
  Append(s.time.Get(), H5T_NATIVE_FLOAT, s.times.data(), s.rows, count, s.path);
  for (size_t k = 0; k < s.variables.size(); ++k) {
    if (!s.written[k]) continue;
    if (s.wide[k]) {
      Append(s.datasets[k].Get(), H5T_NATIVE_DOUBLE, s.doubles[k].data(), s.rows, count, s.path);
      s.doubles[k].clear();
    } else {
      Append(s.datasets[k].Get(), H5T_NATIVE_FLOAT, s.narrow[k].data(), s.rows, count, s.path);
      s.narrow[k].clear();
    }
  }
  s.rows += count;
  s.times.clear();
}

void THdf5Writer::Commit() {
  Flush(true);
  TState& s = *state_;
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
