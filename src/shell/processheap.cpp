#include "shell/processheap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace telk {

void PrepareHeapForLargeFiles() {
#if defined(__GLIBC__)
  constexpr size_t kPad = size_t{64} << 20;
  // Blocks up to 32 MB (the most glibc allows) come from the heap and return to it; the
  // heap's free top is kept up to 256 MB; it grows 64 MB at a time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_TOP_PAD, static_cast<int>(kPad));
  // Grows the heap by the pad now, so that the pad can be asked for as huge pages: one fault
  // for 2 MB where small pages take 512.
  const auto before = reinterpret_cast<uintptr_t>(sbrk(0));
  void* volatile grow = std::malloc(1 << 20);
  std::free(grow);
  const auto after = reinterpret_cast<uintptr_t>(sbrk(0));
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t from = (before + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t to = after & ~(kHugePage - 1);
  // Only advice: where the system has no huge pages to give, small ones serve as before.
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

}  // namespace telk
