/*
 * Threads started here and the calling thread take item numbers from one shared atomic counter; a
 * shared flag ends the taking, and every started thread is joined before this returns.
 */
#include "shell/shareditems.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace telk {

void DoSharedOut(size_t count, size_t threads,
                 const std::function<bool(size_t item, size_t worker)>& each) {
  std::atomic<size_t> next{0};
  std::atomic<bool> stopped{false};
  const auto work = [&](size_t worker) {
    for (size_t item; !stopped && (item = next++) < count;) {
      if (!each(item, worker)) stopped = true;
    }
  };
  std::vector<std::thread> others;
  try {
    // With threads 4 and count 2 one extra thread starts; with count 0 none does.
    for (size_t t = 1; t < std::min(std::max<size_t>(threads, 1), count); ++t) {
      others.emplace_back(work, t);
    }
  } catch (const std::system_error&) {
    // No more threads to be had: those there are do the rest.
  }
  work(0);
  for (std::thread& other : others) other.join();
}

}  // namespace telk
