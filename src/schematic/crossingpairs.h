#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace telk {

// Which nodes of a picture cross which, and how many times: each node's few partners in a
// short list of its own, both ways.
class TCrossingPairs {
 public:
  using TPartner = std::pair<size_t, int32_t>;  // the other node, the crossings

  void Reset(size_t nodes) { partners_.assign(nodes, {}); }
  std::span<const TPartner> Of(size_t u) const { return partners_[u]; }
  void Add(size_t a, size_t b, int32_t crossings) {
    AddOneWay(a, b, crossings);
    AddOneWay(b, a, crossings);
  }
  // Forgets, both ways, the pairs of u with the partners `forget(other)` names.
  template <typename F>
  void Forget(size_t u, F&& forget) {
    auto& own = partners_[u];
    for (size_t i = 0; i < own.size();) {
      if (!forget(own[i].first)) {
        ++i;
        continue;
      }
      EraseOneWay(own[i].first, u);
      own[i] = own.back();
      own.pop_back();
    }
  }

 private:
  void AddOneWay(size_t a, size_t b, int32_t crossings) {
    for (TPartner& p : partners_[a]) {
      if (p.first == b) {
        p.second += crossings;
        return;
      }
    }
    partners_[a].emplace_back(b, crossings);
  }
  void EraseOneWay(size_t a, size_t b) {
    auto& own = partners_[a];
    for (TPartner& p : own) {
      if (p.first == b) {
        p = own.back();
        own.pop_back();
        return;
      }
    }
  }

  std::vector<std::vector<TPartner>> partners_;
};

}  // namespace telk
