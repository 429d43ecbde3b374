#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "animation/animation.h"
#include "animation/view.h"
#include "deck/componentmodel.h"
#include "deck/deckcards.h"
#include "document/datafill.h"
#include "ensemble/runsummary.h"
#include "preview/curvesets.h"
#include "preview/runs.h"
#include "reading/catalogue.h"
#include "request/request.h"
#include "schematic/model.h"
#include "shell/config.h"
#include "table/datatable.h"

namespace telk {

// Everything the program knows of the user's work; the windows show it and change it.
struct TDocument {
  // The table that a new data table starts as: two header rows and one empty data row.
  static TDataTable EmptyDataTable(char decimalSeparator);
  // The animation table before any transfer: one empty cell.
  static TDataTable EmptyAnimationTable(char decimalSeparator);

  explicit TDocument(char decimalSeparator);

  // The five remembered files and the folder the program started in.
  TRememberedFiles Files;
  std::filesystem::path StartDirectory;

  TComponentModel ComponentModel;
  std::optional<TDeckCards> DeckCards;  // the cards of the deck, for the builders
  TRequest Request;
  TCatalogue Catalogue;
  TDataTable DataTable;       // names and codes, then a row per record
  TDataTable AnimationTable;  // the data rows the playback shows
  // The reading of the plot file the data table came from, for following it as it grows.
  std::unique_ptr<TFollowedFill> Follow;
  TSchematicModel Schematic;
  TSchematicTransform Transform;
  TViewOptions View;  // the schematic's proportions, zoom and pan on the "События" page
  TPlaybackState Playback;
  std::vector<TCurveSet> CurveSets;
  // Other calculations and measurements the preview draws beside the data table.
  std::vector<TRun> Runs;
  // An ensemble of runs whose spread the preview draws: each run on one time grid.
  std::vector<TRunSummary> Ensemble;
};

}  // namespace telk
