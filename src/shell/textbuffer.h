#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace telk {

// Text for writers that put bytes straight into memory: room is made without filling it
// (a std::string zeroes what it grows by) and kept when the text is cleared, so a buffer
// used again touches no fresh memory.
class TTextBuffer {
 public:
  // Makes room for `bytes` more; returns where the text ends, to write at.
  char* Room(size_t bytes) {
    if (capacity_ - size_ < bytes) {
      const size_t capacity = std::max(capacity_ * 2, size_ + bytes);
      auto data = std::make_unique_for_overwrite<char[]>(capacity);
      if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
      data_ = std::move(data);
      capacity_ = capacity;
    }
    return data_.get() + size_;
  }
  // The text now ends at `end`, inside the room made last.
  void SetEnd(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  void Append(std::string_view text) {
    std::memcpy(Room(text.size()), text.data(), text.size());
    size_ += text.size();
  }
  void Clear() { size_ = 0; }
  size_t Size() const { return size_; }
  std::string_view View() const { return {data_.get(), size_}; }

 private:
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace telk
