// libFuzzer target: any text as a derived channel's expression over a small table's columns;
// an expression that reads is worked out over the table (with a restart in its times).
#include <cstdint>
#include <string>
#include <vector>

#include "derived/derivedchannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const std::vector<std::string> names = {"tempf 1", "p 555010000", "mflowj 100010000",
                                                 "mflowj 100020000", "own"};
  static const std::vector<double> times = {0, 0.5, 1, 0.75, 2, 2};
  try {
    const telk::TDerivedChannel channel = telk::TDerivedChannel::Parse(text, names);
    channel.Evaluate(times,
                     [](size_t k) { return std::vector<double>{1.0 * k, 2, -3, 0, 1e30, -0.0}; });
  } catch (const telk::TExpressionError&) {
    // A wrong expression: its place and what is wrong, in one message.
  }
  return 0;
}
