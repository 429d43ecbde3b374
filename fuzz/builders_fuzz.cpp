// libFuzzer target: any bytes as an input deck, with every component and heat structure
// built into the schematic as the components window builds them.
#include <cstdint>
#include <string>

#include "deck/deckcards.h"
#include "deck/deckreader.h"
#include "schematic/builders.h"
#include "shell/codepage.h"
#include "shell/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const telk::TextLines lines = telk::SplitLines(
      telk::DecodeFileText(std::string(reinterpret_cast<const char*>(data), size)));
  const telk::TDeck deck = telk::ParseDeck(lines);
  const telk::TDeckCards cards(deck.Model.DeckText);
  telk::TSchematicModel model;
  bool attach = false;
  for (const telk::TRelapCompVol& component : deck.Model.Components) {
    if (component.Type == "HeatStruct") continue;
    try {
      telk::BuildSeriesFromComponent(model, cards, std::to_string(component.Number), component.Name,
                                     {attach, attach, 2, 5}, ',');
    } catch (const telk::Error&) {
      // The series stays with the volumes read before the card that does not read.
    }
    attach = !attach;
  }
  for (const telk::TRelapCompJun& junction : deck.Model.Junctions) {
    if (junction.Type == "HeatStruct") {
      telk::BuildHeatStructureSeries(model, cards, junction.Number, junction);
    }
  }
  return 0;
}
