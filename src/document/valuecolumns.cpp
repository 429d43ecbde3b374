/*
 * Stores a table's values column by column in an anonymous memory map. Column c starts capacity_
 * floats after column c - 1, which is how Reserve copies the columns. Reserve maps a new block,
 * copies each column's rows_ values into it and unmaps the old one. AppendRows transposes
 * row-major blocks into the columns, AppendRow adds one record, and copying goes through a fresh
 * Reserve and memcpy per column.
 */
#include "document/valuecolumns.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace telk {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;

// A zeroed block of at least `bytes`, aligned to a huge page when it is that large; its
// mapping's start and size are returned for unmapping.
float* Map(size_t bytes, void*& mapping, size_t& mapped) {
  const bool huge = bytes >= kHugePage;
  // A huge block gets one extra huge page so its start can be rounded up to a 2 MiB boundary and
  // still have bytes after it: 3 MiB maps 5 MiB, and the start moves forward at most 2 MiB - 1.
  mapped = huge ? bytes + kHugePage : bytes;
  mapping = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A failed map throws std::bad_alloc, like a failed new.
  if (mapping == MAP_FAILED) throw std::bad_alloc();
  auto start = reinterpret_cast<uintptr_t>(mapping);
  if (huge) {
    start = (start + kHugePage - 1) & ~(kHugePage - 1);
    ::madvise(reinterpret_cast<void*>(start), bytes, MADV_HUGEPAGE);  // a hint only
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
  // Builds a copy first and moves it in, so a failed copy leaves this object unchanged.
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
  // munmap gets the mapping's own start and whole mapped size, not the aligned data_ pointer.
  if (mapping_ != nullptr) ::munmap(mapping_, bytes_);
  mapping_ = nullptr;
  data_ = nullptr;
  bytes_ = 0;
  capacity_ = 0;
}

void TValueColumns::Reserve(size_t rows) {
  if (rows <= capacity_ || columns_ == 0) return;
  void* mapping = nullptr;
  size_t mapped = 0;
  float* data = Map(std::max<size_t>(1, columns_ * rows) * sizeof(float), mapping, mapped);
  // The new columns are spaced by the new capacity, so each column is copied on its own.
  for (size_t c = 0; c < columns_ && rows_ > 0; ++c) {
    std::memcpy(data + c * rows, Column(c).data(), rows_ * sizeof(float));
  }
  // The old block is unmapped only after the copy reads from it.
  Release();
  data_ = data;
  mapping_ = mapping;
  bytes_ = mapped;
  capacity_ = rows;
}

void TValueColumns::AppendRows(std::span<const float> rows) {
  if (columns_ == 0) return;
  // rows holds whole records of columns_ floats, and a partial record at the end is not read. With
  // 3 columns and 6 floats, count is 2, and column 1 gets in[1] and in[4].
  const size_t count = rows.size() / columns_;
  // Doubling keeps repeated appends at amortized constant cost; a single large block reserves
  // exactly what it needs.
  if (rows_ + count > capacity_) Reserve(std::max(rows_ + count, capacity_ * 2));
  for (size_t c = 0; c < columns_; ++c) {
    float* out = MutableColumn(c) + rows_;
    const float* in = rows.data() + c;
    for (size_t r = 0; r < count; ++r) out[r] = in[r * columns_];
  }
  rows_ += count;
}

void TValueColumns::AppendRow(float first, std::span<const float> rest) {
  // An empty table with no columns takes its width from the first row; after that, a row of
  // another width is not added.
  if (columns_ == 0 && rows_ == 0) columns_ = rest.size() + 1;
  if (rest.size() + 1 != columns_) return;
  if (rows_ == capacity_) Reserve(std::max<size_t>(16, capacity_ * 2));
  MutableColumn(0)[rows_] = first;
  for (size_t c = 1; c < columns_; ++c) MutableColumn(c)[rows_] = rest[c - 1];
  ++rows_;
}

}  // namespace telk
