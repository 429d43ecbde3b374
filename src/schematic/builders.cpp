/*
 * Builds schematic series from a RELAP5 deck's cards. A hydrodynamic component becomes a series of
 * volumes whose lengths and elevation changes are expanded from the component's card ranges. A
 * heat structure becomes a series of face pieces set beside the volumes it touches.
 * BuildSeriesFromComponent adds the series to the model first, then reads a pipe or annulus
 * through ReadPipe and Expand, or any other type as one volume through ReadSingleVolume, and
 * derives each volume's horizontal run from its length and rise. BuildHeatStructureSeries finds
 * its volumes through FindVolume, so component series must be built before the structures that
 * face them.
 */
#include "schematic/builders.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "schematic/heatstructurecards.h"
#include "shell/error.h"
#include "shell/numbertext.h"

namespace telk {
namespace {

// Pads to seven digits with leading zeros for messages: 230101 gives "0230101", and a longer
// number stays as it is.
std::string CardText(int32_t number) {
  std::string text = std::to_string(number);
  if (text.size() < 7) text.insert(0, 7 - text.size(), '0');
  return text;
}

// Reads the real of a word, or says which card and component it spoils.
double Real(const TCard& card, size_t word, int32_t component, char sep) {
  // A word index past the card's end is tried as empty text, so a short card fails here with its
  // card and component named.
  const std::string text = word < card.Words.size() ? card.Words[word] : std::string();
  if (auto value = ParseDeckReal(text, sep)) return *value;
  throw Error("Компонента " + std::to_string(component) + ", карта " + CardText(card.Number) +
              ": '" + text + "' не число");
}

// The cards of component n: from its component card on, while they belong to it.
std::vector<const TCard*> ComponentCards(const TDeckCards& deck, size_t first, int32_t n) {
  std::vector<const TCard*> cards;
  // Relies on a component's cards lying together after its component card: the first card whose
  // number divided by 10000 is not n ends the list (1230301 / 10000 = 123).
  for (size_t i = first; i < deck.Cards().size(); ++i) {
    const TCard& card = deck.Cards()[i];
    if (card.Number / 10000 != n) break;
    cards.push_back(&card);
  }
  return cards;
}

// Sequential expansion: (value, last volume) pairs over the volumes, in card order; a
// running counter goes on from card to card.
void Expand(const std::vector<const TCard*>& cards, int32_t n, int from, int to,
            std::vector<double>& values, char sep) {
  // counter is the next volume to fill, counted from 1, and is shared by all cards in the range,
  // so a later card picks up where an earlier one stopped. With five volumes and words 0.5 3 1.0
  // 5, volumes 1..3 get 0.5 and 4..5 get 1.0. A last volume not above the counter fills nothing,
  // and volumes after the final last keep the caller's 0.0.
  size_t counter = 1;
  for (const TCard* card : cards) {
    const int sub = card->Number - n * 10000;
    if (sub < from || sub > to) continue;
    // Steps through the words in pairs, and a trailing word with no partner is not read. A card of
    // one word or none is still read once, so its first word must parse as a real.
    for (size_t w = 0; w + 1 < card->Words.size() || w == 0; w += 2) {
      const double value = Real(*card, w, n, sep);
      const auto last = static_cast<size_t>(
          std::max(0, IntOrZero(w + 1 < card->Words.size() ? card->Words[w + 1] : "")));
      // A last volume beyond the count would index past the end of values, so it is refused with
      // the card named.
      if (last > values.size()) {
        throw Error("Компонента " + std::to_string(n) + ", карта " + CardText(card->Number) +
                    ": последний объем " + std::to_string(last) + " больше числа объемов " +
                    std::to_string(values.size()));
      }
      for (; counter <= last; ++counter) values[counter - 1] = value;
      if (w + 1 >= card->Words.size()) break;
    }
  }
}

void AddVolumes(TSeries& series, int32_t n, int count, int shapeSetting, int sizeSetting) {
  for (int v = 1; v <= count; ++v) {
    TVol volume;
    volume.ComponentNumber = n;
    volume.VolumeNumber = v;
    // The volumes get one less than the builder's settings: ShapeSetting 2 gives the shape whose
    // underlying value is 1.
    volume.Shape = static_cast<TShape>(shapeSetting - 1);
    volume.Size = sizeSetting - 1;
    series.Volumes.push_back(volume);
  }
}

// Lengths, elevation changes and (for lengths of 0) volumes and areas of a pipe or annulus.
void ReadPipe(TSeries& series, const TDeckCards& deck, size_t componentCard, int32_t n,
              int shapeSetting, int sizeSetting, char sep) {
  // The count card is looked for from the index after the component card.
  const auto countCard = deck.Find(n * 10000 + 1, componentCard + 1);
  if (!countCard) {
    throw Error("Компонента " + std::to_string(n) + ": нет карты " + CardText(n * 10000 + 1) +
                " с числом объемов");
  }
  const TCard& card = deck.Cards()[*countCard];
  // A count card without words, or a count below 1, leaves the series with no volumes.
  const int count = std::max(0, IntOrZero(card.Words.empty() ? "" : card.Words[0]));
  if (count == 0) return;
  // Volume numbers have two digits in RELAP5's codes (CCCVV0000).
  if (count > 99) {
    throw Error("Компонента " + std::to_string(n) + ": на карте " + CardText(n * 10000 + 1) +
                " число объемов " + std::to_string(count) + " больше 99");
  }
  AddVolumes(series, n, count, shapeSetting, sizeSetting);

  const std::vector<const TCard*> cards = ComponentCards(deck, componentCard, n);
  const auto size = static_cast<size_t>(count);
  // All four arrays start at 0.0, which is what a volume covered by no card keeps.
  std::vector<double> lengths(size, 0.0), rises(size, 0.0), areas(size, 0.0), volumes(size, 0.0);
  Expand(cards, n, 301, 399, lengths, sep);
  Expand(cards, n, 701, 799, rises, sep);
  if (std::find(lengths.begin(), lengths.end(), 0.0) != lengths.end()) {
    // A length of 0 is computed by RELAP5 from the volume and the flow area.
    Expand(cards, n, 101, 199, areas, sep);
    Expand(cards, n, 401, 499, volumes, sep);
  }
  // Without elevation change cards RELAP5 takes the length times the sine of the
  // vertical angle (cards 0601..0699).
  const bool rising = std::any_of(cards.begin(), cards.end(), [n](const TCard* card) {
    const int sub = card->Number - n * 10000;
    return sub >= 701 && sub <= 799;
  });
  std::vector<double> angles(size, 0.0);
  if (!rising) Expand(cards, n, 601, 699, angles, sep);
  for (size_t v = 0; v < size; ++v) {
    // Indexing from 0 relies on the series having been empty before AddVolumes, as
    // BuildSeriesFromComponent creates it just before.
    TVol& volume = series.Volumes[v];
    // Length 0 with area 0.5 and volume 2.0 gives 4.0; a zero length without a positive area stays
    // 0.
    volume.Length = lengths[v] == 0.0 && areas[v] > 0.0 ? volumes[v] / areas[v] : lengths[v];
    volume.DY = rising ? rises[v] : volume.Length * std::sin(angles[v] * std::numbers::pi / 180.0);
    // At exactly ±90 degrees the rise is set to ±length, so the run sqrt(L² − DY²) is exactly 0
    // and no rounding of the sine can trip the check that the rise does not exceed the length.
    if (!rising && std::fabs(angles[v]) == 90.0)
      volume.DY = std::copysign(volume.Length, angles[v]);
  }
}

// The single volume of a pump (cards 0101..0107) or any other component (0101..0109): the
// words of those cards in card-number order, as RELAP5 lets them run on from card to card;
// a card given twice counts as its last copy, as RELAP5 reads a deck.
void ReadSingleVolume(TSeries& series, const TDeckCards& deck, size_t componentCard, int32_t n,
                      int lastCard, int shapeSetting, int sizeSetting, char sep) {
  AddVolumes(series, n, 1, shapeSetting, sizeSetting);
  // Keying by sub-number both orders the cards and keeps the last copy of a repeated card.
  std::map<int, const TCard*> cards;
  for (const TCard* card : ComponentCards(deck, componentCard, n)) {
    const int sub = card->Number - n * 10000;
    if (sub >= 101 && sub <= lastCard) cards[sub] = card;
  }
  TCard words;
  // Errors name the first card present, even for a word taken from a later one; with no cards, the
  // number of card 0101 is used.
  words.Number = cards.empty() ? n * 10000 + 101 : cards.begin()->second->Number;
  for (const auto& [sub, card] : cards) {
    words.Words.insert(words.Words.end(), card->Words.begin(), card->Words.end());
  }
  TVol& volume = series.Volumes.front();
  // Counted across the joined words: word 0 is the area, word 1 the length, word 2 the volume,
  // word 5 the rise. Words 0.1 0 0.5 0 90 2.0 give area 0.1, length 0.5 / 0.1 = 5 and rise 2.0.
  const double area = words.Words.size() > 0 ? Real(words, 0, n, sep) : 0.0;
  volume.Length = Real(words, 1, n, sep);
  volume.DY = Real(words, 5, n, sep);
  if (volume.Length == 0.0 && area > 0.0) volume.Length = Real(words, 2, n, sep) / area;
}

}  // namespace

std::pair<TSeries*, const TVol*> FindVolume(const TSchematicModel& model, int32_t component,
                                            int32_t volumeNumber, const TSeries* skip) {
  // A linear search through the series in model order; a null skip searches all of them.
  for (const auto& series : model.Series) {
    if (series.get() == skip || series->ComponentNumber != component) continue;
    for (const TVol& volume : series->Volumes) {
      if (volume.VolumeNumber == volumeNumber) return {series.get(), &volume};
    }
  }
  return {nullptr, nullptr};
}

TSeries& BuildSeriesFromComponent(TSchematicModel& model, const TDeckCards& deck,
                                  const std::string& numberText, const std::string& nameText,
                                  const TBuildSettings& settings, char sep) {
  auto created = std::make_unique<TSeries>();
  created->Name = nameText + "  (" + numberText + ")";
  // The attachment is taken before AddSeries, so the last series is the one already in the model
  // and the new series starts at its end point.
  if (settings.AttachToLast && model.Count() > 0) {
    TSeries& last = *model.Series.back();
    created->AttachedTo = &last;
    created->AttachMode = TAttachMode::FromEnd;
    created->StartX = last.EndX;
    created->StartY = last.EndY;
  }
  TSeries& series = model.AddSeries(std::move(created));
  series.SourceKind = TSourceKind::HydrodynamicVolumes;
  const int32_t n = IntOrZero(numberText);
  series.ComponentNumber = n;

  // A number text that does not give a positive number, or a deck without card n·10000, leaves the
  // added series empty and not updated.
  const auto componentCard = n > 0 ? deck.Find(n * 10000) : std::nullopt;
  if (!componentCard) return series;
  const TCard& card = deck.Cards()[*componentCard];
  // The type word, found as the reader finds it: after the name, or alone.
  const std::string type = card.Words.size() >= 2 ? card.Words[1]
                           : card.Words.empty()   ? ""
                                                  : card.Words[0];

  if (type == "pipe" || type == "annulus") {
    ReadPipe(series, deck, *componentCard, n, settings.ShapeSetting, settings.SizeSetting, sep);
    // A pipe with no volumes returns before UpdateSeries.
    if (series.Volumes.empty()) return series;
  } else {
    // Any other type, an empty one included, is read as a single volume: a pump reads its cards up
    // to 0107, the rest up to 0109.
    ReadSingleVolume(series, deck, *componentCard, n, type == "pump" ? 107 : 109,
                     settings.ShapeSetting, settings.SizeSetting, sep);
  }

  for (TVol& volume : series.Volumes) {
    // Every volume is checked before any DX is set, so the square root below never takes a
    // negative number.
    if (std::fabs(volume.DY) > std::fabs(volume.Length)) {
      throw Error("Компонента " + std::to_string(n) + ", объем " +
                  std::to_string(volume.VolumeNumber) + ": изменение высоты " +
                  FormatReal(volume.DY, sep) + " больше длины " + FormatReal(volume.Length, sep));
    }
  }
  for (TVol& volume : series.Volumes) {
    // DX is never negative, so every volume runs to the right and the sign of the rise alone says
    // up or down.
    volume.DX = std::sqrt(volume.Length * volume.Length - volume.DY * volume.DY);
  }
  // Reversed after the runs are set, so each volume keeps its own DX and DY and only their order
  // changes.
  if (settings.Flipped) std::reverse(series.Volumes.begin(), series.Volumes.end());
  UpdateSeries(series);
  return series;
}

TSeries* BuildHeatStructureSeries(TSchematicModel& model, const TDeckCards& deck, int32_t h,
                                  const TRelapCompJun& connection) {
  // A structure at both ends counts as the first end, so the right boundary is read.
  const bool right = connection.First.Component == h;
  const bool left = !right && connection.Second.Component == h;
  if (!left && !right) return nullptr;
  const THeatStructureSide side = ReadHeatStructureSide(deck, h, right);
  TSeries* series = nullptr;
  for (const THeatStructureFace& face : side.Faces) {
    // The series being built is skipped, so its own pieces are never matched as volumes.
    const auto [owner, found] = FindVolume(model, face.Component, face.VolumeNumber, series);
    if (found == nullptr) continue;
    // The series is made only at the first face whose volume is found, and attached to that
    // volume's series; faces whose volume is not in the model are left out.
    if (series == nullptr) {
      series = &model.AddSeries(NewHeatStructureSeries(h, right, side.MeshPoint));
      series->AttachedTo = owner;  // other series' volumes do not move
      series->AttachMode = TAttachMode::FromStartShifted;
    }
    series->Volumes.push_back(FacePiece(h, face, *found, face.Share));
  }
  if (series != nullptr) UpdateSeries(*series);
  return series;
}

std::unique_ptr<TSeries> NewHeatStructureSeries(int32_t h, bool right, int32_t meshPoint) {
  auto created = std::make_unique<TSeries>();
  created->Name = std::to_string(h);
  created->Parameter = "httemp";
  created->RangeMin = 0.0;
  created->RangeMax = 700.0;
  // Added to each requested value, turning kelvin into the degrees Celsius the header gives.
  created->RequestAddend = -273.15;
  created->SourceKind = TSourceKind::HeatStructureSurface;
  created->ColourScale = TColourScale::Bands;
  created->Shape = TShape::Rectangle;
  created->Size = 5;
  // Positive on the right side, negative on the left.
  created->Shift = right ? 10 : -10;
  created->MeshPoint = meshPoint;
  return created;
}

TVol FacePiece(int32_t h, const THeatStructureFace& face, const TVol& beside, double share) {
  TVol piece;
  piece.ComponentNumber = h;
  // The structure's own number: the request reads its temperature by it.
  piece.VolumeNumber = face.Structure;
  piece.Shape = TShape::Rectangle;
  piece.Size = 5;
  // Scaling every part by one share keeps the piece parallel to the volume: share 0.5 of DX 2, DY
  // 1 gives DX 1, DY 0.5. TrueRise is scaled only when the volume has one.
  piece.DX = beside.DX * share;
  piece.DY = beside.DY * share;
  if (beside.TrueRise) piece.TrueRise = *beside.TrueRise * share;
  piece.Length = beside.Length * share;
  return piece;
}

}  // namespace telk
