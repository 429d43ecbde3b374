/*
 * Serves a fixed list of name and code pairs to anything reading a TListView, so tests can build
 * variable lists without a file.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "reading/records.h"

namespace telk::test {

// A variable list of names and codes held in memory.
class TListOf final : public TListView {
 public:
  explicit TListOf(std::vector<std::pair<std::string, int32_t>> entries)
      : entries_(std::move(entries)) {}
  // The entry index taken by Name and Code is the position in the given vector.
  int32_t Count() const override { return static_cast<int32_t>(entries_.size()); }
  std::string Name(int32_t entry) const override { return entries_[size_t(entry)].first; }
  int32_t Code(int32_t entry) const override { return entries_[size_t(entry)].second; }

 private:
  std::vector<std::pair<std::string, int32_t>> entries_;
};

}  // namespace telk::test
