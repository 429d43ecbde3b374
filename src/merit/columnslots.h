#pragma once

#include <cstddef>
#include <deque>
#include <vector>

#include "reading/rawrows.h"

namespace telk {

// Where a slot's values lie in a row: the slots from `from` to `to` side by side from `at`
// bytes after the row's first value, or at `fixed` in every row.
struct TSlotPlace {
  size_t from = 0, to = 0;
  size_t at = 0;
  const unsigned char* fixed = nullptr;
};

// Which of the figures' columns (slots) each item of a request is stepped in. A list that
// drops variables here and there, or puts them in another order, scatters the items' values
// over many short places of a row in the items' order; arranged as the list lays them, the
// same values lie side by side in the slots' order and are stepped where they lie, as one
// place.
class TColumnSlots {
 public:
  explicit TColumnSlots(size_t items);

  size_t SlotOf(size_t item) const { return slotOf_[item]; }
  size_t Slots() const { return slotOf_.size(); }
  // Slots for `count` items more, after the others.
  void Add(size_t count);

  // The places of a row laid out as `columns` says, in slot order, each as long as both the
  // slots and the row allow; the items it does not place (added after it was laid out) at
  // the fixed value `unplaced` (4 bytes). The values of fixed places are copied in slot order
  // into memory of the slots' own (the same bytes, kept as long as the slots are).
  std::vector<TSlotPlace> PlacesOf(const std::vector<TRawColumns>& columns,
                                   const unsigned char* unplaced);

  // Whether a row so laid out lies in so many short places that the slots are better
  // arranged as it lays them.
  static bool Scattered(const std::vector<TSlotPlace>& places, size_t slots);

  // Arranges the slots as `columns` lays the items: the items a row holds in the row's order,
  // then those at fixed places in the items' order. Returns, for each new slot, the slot its
  // item had before.
  std::vector<size_t> ArrangeAs(const std::vector<TRawColumns>& columns);

 private:
  std::vector<size_t> slotOf_;
  // The values of fixed places, one copy for each set of them (lists that drop the same
  // items share it); a batch's places point into it until the reading ends.
  std::deque<std::vector<unsigned char>> fixedValues_;
};

}  // namespace telk
