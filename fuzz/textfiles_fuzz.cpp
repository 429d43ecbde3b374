// libFuzzer target: any bytes as a request file, as an input deck, as measurements along
// a channel and as a file of weights.
#include <cstdint>
#include <string>
#include <vector>

#include "accuracy/accuracy.h"
#include "deck/componenttable.h"
#include "deck/deckreader.h"
#include "profile/otherprofiles.h"
#include "request/requestfile.h"
#include "shell/codepage.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const telk::TextLines lines = telk::SplitLines(
      telk::DecodeFileText(std::string(reinterpret_cast<const char*>(data), size)));
  telk::TRequest request;
  try {
    telk::ReadRequestFile(lines, ',', request);
  } catch (const telk::Error&) {
    // A number that does not read is reported; the items before it stay.
  }
  try {
    const telk::TMeasuredProfile measured = telk::ReadMeasuredProfile(lines);
    telk::MeasuredColumnAt(measured, 0.0);
  } catch (const telk::Error&) {
    // Not measurements: said in one message.
  }
  try {
    const auto weights = telk::ReadWeights(lines, "fuzz");
    std::vector<std::string> variables;
    for (const auto& [variable, weight] : weights) variables.push_back(variable);
    telk::NormalisedWeights(variables, &weights);
  } catch (const telk::Error&) {
    // A wrong line or weights that sum to zero: said in one message.
  }
  telk::TDeck deck = telk::ParseDeck(lines);
  telk::SortComponentTable(deck.ComponentTable);
  return 0;
}
