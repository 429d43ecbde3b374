#pragma once

#include <cstddef>
#include <functional>

namespace telk {

// Does `each(item, worker)` for the items 0 … count − 1 on up to `threads` threads (this one
// among them, never more than there are items), each item once and the lowest not yet begun
// first; `worker` (0 … threads − 1) tells the thread, for memory of its own. Once an `each`
// answers false no further item is begun. Returns when every item begun is done. Where the
// system gives no more threads, those there are do the rest. `each` must not throw.
void DoSharedOut(size_t count, size_t threads,
                 const std::function<bool(size_t item, size_t worker)>& each);

}  // namespace telk
