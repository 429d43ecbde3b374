#pragma once

#include <filesystem>

namespace telk::test {

// The calculation of the tests that every output must give alike, written as each format
// holds it, into `folder`:
//   restarts.rst  a restart-plot file whose list changes twice, with restart blocks between:
//                 (time, p 10, tempf 10) at t = 0 and 1: p 1e5, 1.1e5; tempf 300, 310 K;
//                 (time, p 10) at t = 2 and 3: p 1.2e5, 1.3e5 (no tempf);
//                 (time, tempf 10, p 10) at t = 4: tempf 340 K, p 1.4e5.
//   strip.txt     a strip file of (time, p 10, tempf 10) at t = 0, 1, 2: p 1e5, 1.1e5, 1.2e5;
//                 tempf 300, 310, 320 K.
//   run.xtv       the tests' XTV file of a pipe of two cells, three edits at t = 0, 0.5, 1:
//                 the first cell's pressure pn-10A01 is 1.25, 1001.25, 2001.25 Pa.
void WriteOneAnswerFiles(const std::filesystem::path& folder);

}  // namespace telk::test
