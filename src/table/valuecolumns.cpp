#include "table/valuecolumns.h"

#ifndef _GNU_SOURCE
#define _GNU_SOURCE  // mremap
#endif
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace telk {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Blocks from this size on grow where they lie (GrowInPlace).
constexpr size_t kGrowInPlace = kHugePage;

// A zeroed block of at least `bytes`, aligned to a huge page when it is that large; its
// mapping's start and size are returned for unmapping. A large block's mapping has room to
// grow by half: address space only, no memory until it is written (GrowInPlace).
float* Map(size_t bytes, void*& mapping, size_t& mapped) {
  const bool huge = bytes >= kHugePage;
  const bool large = bytes >= kGrowInPlace;
  mapped = huge ? bytes + (large ? bytes / 2 : 0) + kHugePage : bytes;
  mapping = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<uintptr_t>(mapping);
  if (huge) {
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    // A hint only. The whole mapping, so that it stays one mapping that can grow.
    ::madvise(mapping, mapped, MADV_HUGEPAGE);
  }
  return reinterpret_cast<float*>(start);
}

}  // namespace

TValueColumns::TValueColumns(size_t columns, size_t rows) : columns_(columns) {
  Reserve(rows);
  rows_ = rows;
}

TValueColumns::TValueColumns(const TValueColumns& other) : columns_(other.columns_) {
  Reserve(other.rows_);
  rows_ = other.rows_;
  for (size_t c = 0; c < columns_; ++c) {
    std::memcpy(MutableColumn(c), other.Column(c).data(), rows_ * sizeof(float));
  }
}

TValueColumns& TValueColumns::operator=(const TValueColumns& other) {
  if (this != &other) *this = TValueColumns(other);
  return *this;
}

TValueColumns::TValueColumns(TValueColumns&& other) noexcept { *this = std::move(other); }

TValueColumns& TValueColumns::operator=(TValueColumns&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
    columns_ = std::exchange(other.columns_, 0);
    rows_ = std::exchange(other.rows_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    mapping_ = std::exchange(other.mapping_, nullptr);
  }
  return *this;
}

TValueColumns::~TValueColumns() { Release(); }

void TValueColumns::Release() {
  if (mapping_ != nullptr) ::munmap(mapping_, bytes_);
  mapping_ = nullptr;
  data_ = nullptr;
  bytes_ = 0;
  capacity_ = 0;
}

void TValueColumns::Reserve(size_t rows) {
  if (rows <= capacity_ || columns_ == 0) return;
  // A small block is copied into a fresh one, laid out for huge pages from its start.
  if (bytes_ >= kGrowInPlace && GrowInPlace(rows)) return;
  void* mapping = nullptr;
  size_t mapped = 0;
  float* data = Map(std::max<size_t>(1, columns_ * rows) * sizeof(float), mapping, mapped);
  for (size_t c = 0; c < columns_ && rows_ > 0; ++c) {
    std::memcpy(data + c * rows, Column(c).data(), rows_ * sizeof(float));
  }
  Release();
  data_ = data;
  mapping_ = mapping;
  bytes_ = mapped;
  capacity_ = rows;
}

// A block that outgrew its room keeps its memory: it grows where it lies, into the room its
// mapping has (or the system moves its pages, not their bytes), then each column moves up
// to its new place, the last first so that none overwrites another. A second block would hold the
// numbers twice while they are copied (with huge pages, every page of both blocks is in memory as
// soon as each column has a value), and on a virtual machine fresh pages cost more than copying.
bool TValueColumns::GrowInPlace(size_t rows) {
  const size_t offset = reinterpret_cast<char*>(data_) - static_cast<char*>(mapping_);
  const size_t bytes = offset + columns_ * rows * sizeof(float);
  if (bytes > bytes_) {
    // Past the mapping's room: the system moves it whole (its huge pages may then be split).
    void* moved = ::mremap(mapping_, bytes_, bytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) return false;  // then into a new block, copied
    mapping_ = moved;
    bytes_ = bytes;
    data_ = reinterpret_cast<float*>(static_cast<char*>(moved) + offset);
  }
  for (size_t c = columns_; c-- > 1;) {
    std::memmove(data_ + c * rows, data_ + c * capacity_, rows_ * sizeof(float));
  }
  capacity_ = rows;
  return true;
}

void TValueColumns::AppendRows(std::span<const float> rows) {
  if (columns_ == 0) return;
  const size_t count = rows.size() / columns_;
  if (rows_ + count > capacity_) {
    // A large block grows by a quarter: with huge pages the room between its columns is in
    // memory too.
    const bool large = bytes_ >= kGrowInPlace;
    Reserve(std::max(rows_ + count, large ? capacity_ + capacity_ / 4 : capacity_ * 2));
  }
  // A few columns at a time: each row's values for them lie in one cache line, and the
  // columns written are few enough for the processor to keep their pages at hand.
  constexpr size_t kTile = 16;
  for (size_t first = 0; first < columns_; first += kTile) {
    const size_t last = std::min(first + kTile, columns_);
    for (size_t r = 0; r < count; ++r) {
      const float* in = rows.data() + r * columns_;
      for (size_t c = first; c < last; ++c) data_[c * capacity_ + rows_ + r] = in[c];
    }
  }
  rows_ += count;
}

void TValueColumns::AppendRow(float first, std::span<const float> rest) {
  if (columns_ == 0 && rows_ == 0) columns_ = rest.size() + 1;
  if (rest.size() + 1 != columns_) return;
  if (rows_ == capacity_) Reserve(std::max<size_t>(16, capacity_ * 2));
  MutableColumn(0)[rows_] = first;
  for (size_t c = 1; c < columns_; ++c) MutableColumn(c)[rows_] = rest[c - 1];
  ++rows_;
}

}  // namespace telk
