// Checks the number texts of every single-precision value (all 2^32 bit patterns) on every
// core: the 15-digit text against the general path, the shortest text against to_chars. A long
// check run by hand:   build/bench/numbertext_exhaustive
#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell/numbertext.h"
#include "shell/shortestreal.h"

int main() {
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<uint64_t> mismatches{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::string fast, general;
      // Each worker takes every threads-th bit pattern from its own index; with 4 threads, worker
      // 1 checks 1, 5, 9 and so on. The 64-bit counter is what lets the loop end after 0xFFFFFFFF,
      // where a 32-bit one would wrap to a small number.
      for (uint64_t word = t; word <= 0xFFFFFFFFu; word += threads) {
        const auto bits = static_cast<uint32_t>(word);
        float value;
        // Copying the bits gives every pattern, NaNs and infinities included, as a float.
        std::memcpy(&value, &bits, sizeof value);
        fast.clear();
        general.clear();
        telk::AppendReal(fast, value, '.');
        telk::AppendRealGeneral(general, static_cast<double>(value), '.');
        // Both checks add to one shared counter, which counts every mismatch, while the value
        // before the increment lets only the first ten across all threads be printed.
        if (fast != general && mismatches++ < 10) {
          std::printf("%08x: %s, the general path gives %s\n", bits, fast.c_str(), general.c_str());
        }
        char shortest[telk::kShortestReal32Room];
        char reference[64];
        // The writer returns the end of its text, so the length is that pointer minus the buffer.
        const std::string_view mine(shortest,
                                    telk::WriteShortestReal32(shortest, value) - shortest);
        const std::string_view theirs(
            reference,
            std::to_chars(reference, reference + sizeof reference, value).ptr - reference);
        if (mine != theirs && mismatches++ < 10) {
          std::printf("%08x: shortest %.*s, to_chars gives %.*s\n", bits,
                      static_cast<int>(mine.size()), mine.data(), static_cast<int>(theirs.size()),
                      theirs.data());
        }
      }
    });
  }
  // Every worker is joined before the clock and the counter are read.
  for (std::thread& worker : workers) worker.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("4294967296 bit patterns, %llu mismatches, %.0f s on %u threads\n",
              static_cast<unsigned long long>(mismatches.load()), seconds, threads);
  // Any mismatch makes the exit status 1.
  return mismatches == 0 ? 0 : 1;
}
