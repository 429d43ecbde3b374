#pragma once

#include <cstddef>
#include <span>

namespace telk {

// Single-precision values by column, every column as long as the others, all in one block
// of memory: a column is one contiguous array. A large block is asked of the system in huge
// pages, which a first touch faults in 512 times less often than ordinary ones (filling a
// table of hundreds of megabytes would otherwise spend most of its time in page faults).
class TValueColumns {
 public:
  TValueColumns() = default;
  // Columns of `rows` values, unset.
  TValueColumns(size_t columns, size_t rows);
  TValueColumns(const TValueColumns& other);
  TValueColumns& operator=(const TValueColumns& other);
  TValueColumns(TValueColumns&& other) noexcept;
  TValueColumns& operator=(TValueColumns&& other) noexcept;
  ~TValueColumns();

  size_t Columns() const { return columns_; }
  size_t Rows() const { return rows_; }
  std::span<const float> Column(size_t column) const { return {data_ + column * capacity_, rows_}; }
  float* MutableColumn(size_t column) { return data_ + column * capacity_; }

  // Room for so many rows without moving.
  void Reserve(size_t rows);
  // Appends rows given one after another, each `Columns()` values wide.
  void AppendRows(std::span<const float> rows);
  // Appends one row: its first value and the rest; a table without columns takes the width.
  void AppendRow(float first, std::span<const float> rest);

 private:
  void Release();
  bool GrowInPlace(size_t rows);

  void* mapping_ = nullptr;  // the block as mapped, with the alignment's slack
  size_t bytes_ = 0;
  float* data_ = nullptr;
  size_t columns_ = 0;
  size_t rows_ = 0;
  size_t capacity_ = 0;  // rows each column has room for
};

}  // namespace telk
