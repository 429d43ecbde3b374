// libFuzzer target: any bytes as an ensemble's run summary (telk-cli ensemble --map's file,
// read back by --reduce) and as a design of sampled inputs; a summary that reads is put
// through the tables.
#include <cstdint>
#include <string>

#include "ensemble/design.h"
#include "ensemble/ensembletables.h"
#include "shell/codepage.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const telk::TRowSink ignore = [](const std::vector<std::string>&) {};
  try {
    std::vector<telk::TRunSummary> summaries = {telk::SummaryFromBytes(bytes)};
    summaries.push_back(summaries.front());
    const auto runs = telk::RunsReadWhole(summaries);
    telk::BandTable(runs, telk::ParsePercentiles("0,50,100"), ignore);
    telk::FigureTable(runs, {}, false, ignore);
    telk::RunTable(summaries, ignore);
  } catch (const telk::Error&) {
    // Not a whole summary: said in one message.
  }
  try {
    telk::ReadDesign(telk::SplitLines(telk::DecodeFileText(bytes)));
  } catch (const telk::Error&) {
    // A cell that is not a number names its line.
  }
  return 0;
}
