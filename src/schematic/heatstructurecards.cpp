#include "schematic/heatstructurecards.h"

#include <algorithm>
#include <string_view>

#include "shell/numbertext.h"

namespace telk {

THeatStructureSide ReadHeatStructureSide(const TDeckCards& deck, int32_t h, bool right) {
  THeatStructureSide side;
  const auto general = deck.Find(h * 1000);
  if (!general || *general + 1 >= deck.Cards().size()) return side;
  const TCard& generalCard = deck.Cards()[*general];
  const int32_t meshPoints = IntOrZero(generalCard.Words.size() > 1 ? generalCard.Words[1] : "");
  side.MeshPoint = right ? meshPoints : 1;
  // Structures of a group are numbered up to 99: a damaged last-structure word never makes
  // millions of faces.
  constexpr int32_t kLastStructure = 99;
  const int from = right ? 601 : 501, to = right ? 699 : 599;

  int32_t covered = 0;  // the last structure that the previous card of this side covered
  for (size_t i = *general; i < deck.Cards().size(); ++i) {
    const TCard& card = deck.Cards()[i];
    if (card.Number / 1000 != h) break;
    const int sub = card.Number - h * 1000;
    if (sub < from || sub > to || card.Words.size() < 6) continue;
    const std::string_view code = card.Words[0];
    const std::string_view incrementCode = card.Words[1];
    const int32_t component = IntOrZero(code.size() > 6 ? code.substr(0, code.size() - 6) : "");
    int32_t volumeNumber = IntOrZero(code.size() >= 6 ? code.substr(code.size() - 6, 2) : "");
    const int32_t increment = IntOrZero(
        incrementCode.size() > 4 ? incrementCode.substr(0, incrementCode.size() - 4) : "0");
    // The sixth word is the number of the last structure the card covers.
    const int32_t last = std::min(IntOrZero(card.Words[5]), kLastStructure);
    const int32_t first = covered + 1;
    const int32_t count = last - covered;
    covered = std::max(covered, last);
    if (component <= 0 || count <= 0) continue;
    const double share = increment == 0 ? 1.0 / count : 1.0;
    for (int32_t structure = first; structure <= last; ++structure) {
      side.Faces.push_back({structure, component, volumeNumber, share});
      volumeNumber += increment;
    }
  }
  return side;
}

}  // namespace telk
