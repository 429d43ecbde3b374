// How readable "Вся схема" is on each shared deck: the whole plant drawn to one scale in a
// 1,400 x 900 picture, laid out to scale and with the drawn lengths. Prints, per deck and
// way: the share of volumes drawn 6 px long or more, of components of 12 px or more, the
// median volume in pixels, crossings, junctions whose ends do not meet in height, the
// tallest heat-structure series against the tallest component; then the same picture's
// heat-structure pieces of 6 px or more and every drawn piece's share, and the figures of the
// plant laid out without heat structures.
//   plant_figures [DECK ...]   (default: every deck of the shared folder)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "deck/deckcards.h"
#include "deck/deckreader.h"
#include "schematic/picturefigures.h"
#include "schematic/plantlayout.h"

namespace {

void Print(const std::string& name, bool toScale) {
  const telk::TDeck deck = telk::ParseDeck(telk::ReadTextFile(name));
  const telk::TDeckCards cards(deck.Model.DeckText);
  telk::TSchematicModel model;
  const telk::TPlantLayout layout =
      telk::BuildWholePlant(model, deck.Model, cards, {true, toScale}, {false, false, 2, 5}, '.');
  double tallestComponent = 0, tallestHeat = 0;
  for (const auto& series : model.Series) {
    const double height = series->ExtentMaxY - series->ExtentMinY;
    if (series->SourceKind == telk::TSourceKind::HydrodynamicVolumes) {
      tallestComponent = std::max(tallestComponent, height);
    } else {
      tallestHeat = std::max(tallestHeat, height);
    }
  }
  const telk::TPictureFigures f = telk::MeasurePicture(model, 1400, 900);
  telk::TSchematicModel alone;
  telk::BuildWholePlant(alone, deck.Model, cards, {false, toScale}, {false, false, 2, 5}, '.');
  const telk::TPictureFigures a = telk::MeasurePicture(alone, 1400, 900);
  std::printf(
      "%-28s %-9s volumes %4d, >= 6 px %5.1f %%; components %3d, >= 12 px %5.1f %%; median %6.1f "
      "px; crossings %d; unclosed %zu; connectors %d; tallest heat structure %.3g m, component "
      "%.3g m\n",
      std::filesystem::path(name).filename().c_str(), toScale ? "to scale" : "drawn", f.Volumes,
      100 * f.ShareOfVolumes(), f.Components, 100 * f.ShareOfComponents(), f.MedianVolume,
      layout.Crossings, layout.Unclosed.size(), layout.Connectors, tallestHeat, tallestComponent);
  std::printf(
      "%-28s %-9s with heat structures: pieces %4d, >= 6 px %5.1f %%, all pieces >= 6 px %5.1f "
      "%%; without: volumes >= 6 px %5.1f %%, components >= 12 px %5.1f %%\n",
      "", "", f.HeatPieces,
      f.HeatPieces == 0 ? 100.0 : 100.0 * f.HeatPiecesOf6Pixels / f.HeatPieces,
      100 * f.ShareOfPieces(), 100 * a.ShareOfVolumes(), 100 * a.ShareOfComponents());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> decks(argv + 1, argv + argc);
  if (decks.empty()) {
    const std::filesystem::path folder = std::filesystem::path(TELK_SHARED_DIR) / "decks";
    if (!std::filesystem::exists(folder)) {
      std::printf("no shared decks in %s\n", folder.c_str());
      return 0;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() == ".i" && entry.path().filename() != "lm_pwr_strip_request.i") {
        decks.push_back(entry.path().string());
      }
    }
    std::sort(decks.begin(), decks.end());
  }
  for (const std::string& deck : decks) {
    Print(deck, true);
    Print(deck, false);
  }
  return 0;
}
