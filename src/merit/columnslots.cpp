/*
 * Keeps each item's slot, starting with item i in slot i. PlacesOf turns a row layout (runs of
 * items in the row's bytes or at fixed values) into slot-ordered places, each merged as long as it
 * can be. When those places are on average too short (Scattered), ArrangeAs renumbers the slots to
 * follow the layout and returns the old slot of each new one.
 */
#include "merit/columnslots.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "merit/rowfigures.h"

namespace telk {

TColumnSlots::TColumnSlots(size_t items) : slotOf_(items) {
  std::iota(slotOf_.begin(), slotOf_.end(), size_t{0});
}

// Slots run from 0 to n-1, so new item k takes slot k, after every existing slot.
void TColumnSlots::Add(size_t count) {
  for (size_t k = 0; k < count; ++k) slotOf_.push_back(slotOf_.size());
}

std::vector<TSlotPlace> TColumnSlots::PlacesOf(const std::vector<TRawColumns>& columns,
                                               const unsigned char* unplaced) {
  constexpr size_t kReal = sizeof(float);
  std::vector<TSlotPlace> places;
  // The fixed values by slot, 4 bytes each; slots whose values lie in the row stay zero here, and
  // those zeros are compared too.
  std::vector<unsigned char> fixed(kReal * slotOf_.size());
  std::vector<char> placed(slotOf_.size());
  bool anyFixed = false;
  const auto place = [&](size_t item, size_t at, const unsigned char* value) {
    const size_t slot = slotOf_[item];
    placed[item] = 1;
    if (value != nullptr) {
      std::memcpy(fixed.data() + kReal * slot, value, kReal);
      anyFixed = true;
    }
    places.push_back({slot, slot + 1, at, value});
  };
  for (const TRawColumns& run : columns) {
    for (size_t j = 0; j < run.count; ++j) {
      place(run.item + j, run.at + kReal * j,
            run.fixed != nullptr ? run.fixed + kReal * j : nullptr);
    }
  }
  for (size_t item = 0; item < slotOf_.size(); ++item) {
    if (!placed[item]) place(item, 0, unplaced);
  }
  // A copy is stored only when it differs from the last one; the deque leaves earlier copies in
  // place, so pointers handed out before stay valid.
  if (anyFixed && (fixedValues_.empty() || fixedValues_.back() != fixed)) {
    fixedValues_.push_back(std::move(fixed));
  }
  for (TSlotPlace& place : places) {
    // `from` is still the place's single slot, so this points at that slot's 4 bytes in the stored
    // copy.
    if (place.fixed != nullptr) place.fixed = fixedValues_.back().data() + kReal * place.from;
  }
  std::sort(places.begin(), places.end(),
            [](const TSlotPlace& a, const TSlotPlace& b) { return a.from < b.from; });
  // Each place taken into the one before where both the slots and the bytes follow on.
  size_t kept = 0;
  for (size_t k = 0; k < places.size(); ++k) {
    if (kept > 0) {
      TSlotPlace& last = places[kept - 1];
      const size_t bytes = kReal * (last.to - last.from);
      // Example: slots 3 and 4 at bytes 100 and 104 merge into {3, 5, 100}. Fixed places of
      // neighbouring slots always follow on, since they point into one slot-ordered copy.
      const bool follows =
          last.to == places[k].from &&
          (last.fixed != nullptr ? places[k].fixed == last.fixed + bytes
                                 : places[k].fixed == nullptr && places[k].at == last.at + bytes);
      if (follows) {
        last.to = places[k].to;
        continue;
      }
    }
    places[kept++] = places[k];
  }
  places.resize(kept);
  return places;
}

bool TColumnSlots::Scattered(const std::vector<TSlotPlace>& places, size_t slots) {
  // True when places average fewer than kShortestPlace slots each.
  return places.size() * kShortestPlace > slots;
}

std::vector<size_t> TColumnSlots::ArrangeAs(const std::vector<TRawColumns>& columns) {
  std::vector<const TRawColumns*> held, fixed;
  for (const TRawColumns& run : columns) (run.fixed != nullptr ? fixed : held).push_back(&run);
  std::stable_sort(held.begin(), held.end(),
                   [](const TRawColumns* a, const TRawColumns* b) { return a->at < b->at; });
  std::stable_sort(fixed.begin(), fixed.end(),
                   [](const TRawColumns* a, const TRawColumns* b) { return a->item < b->item; });
  std::vector<size_t> items;  // in their new slots' order
  items.reserve(slotOf_.size());
  std::vector<char> placed(slotOf_.size());
  const auto place = [&](size_t item) {
    items.push_back(item);
    placed[item] = 1;
  };
  for (const auto* group : {&held, &fixed}) {
    for (const TRawColumns* run : *group) {
      for (size_t j = 0; j < run->count; ++j) place(run->item + j);
    }
  }
  for (size_t item = 0; item < slotOf_.size(); ++item) {
    if (!placed[item]) place(item);  // none in a reading's layouts, which place every item
  }
  // Example: with item 1 at byte 0, item 0 at byte 8 and item 2 fixed, items is [1, 0, 2], so
  // before is [1, 0, 2] and slotOf_ becomes [1, 0, 2].
  std::vector<size_t> before(items.size());
  for (size_t slot = 0; slot < items.size(); ++slot) {
    before[slot] = slotOf_[items[slot]];
    slotOf_[items[slot]] = slot;
  }
  return before;
}

}  // namespace telk
