// libFuzzer target: any bytes as a result file (a data file or a CSV most often), its columns
// read as telk-cli render reads them and animated over a small schematic: Play, every
// interval by ticks forward and a jump back, as the playback does.
#include "memoryfile.h"

#include <cstdint>
#include <memory>
#include <string>

#include "animation/animation.h"
#include "reading/naming.h"
#include "results/resultfiles.h"
#include "shell/error.h"

namespace {

// The file's columns as rows of an animation table; none when it does not read.
std::optional<telk::TAnimationTable> ReadTable(const uint8_t* data, size_t size) {
  const TMemoryFile memory("data", data, size);
  if (!memory.Ok()) return std::nullopt;
  std::optional<telk::TAnimationTable> table;
  try {
    const auto file = telk::OpenResultFile(memory.Path());
    telk::TRequest request;
    request.StartTime = -1e30f;
    request.EndTime = 1e30f;
    for (const std::string& title : file->ColumnTitles()) {
      request.RequestItems.push_back(telk::ColumnItem(title));
    }
    std::vector<float> rows;
    file->Read(request)->Scan([&](float time, const std::vector<float>& values) {
      rows.push_back(time);
      rows.insert(rows.end(), values.begin(), values.end());
      return true;
    });
    table = telk::TAnimationTable::OfWidth(request.RequestItems.size() + 1, '.');
    table->AppendRows(rows);
  } catch (const telk::Error&) {
    // A damaged file is named with its line: what a user sees.
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<telk::TAnimationTable> read = ReadTable(data, size);
  if (!read) return 0;
  const telk::TAnimationTable& table = *read;
  telk::TSchematicModel model;
  auto series = std::make_unique<telk::TSeries>();
  series->Volumes.resize(3);
  for (telk::TVol& volume : series->Volumes) volume.DX = 1;
  telk::UpdateSeries(*series);
  model.AddSeries(std::move(series));
  telk::TPlaybackState state;
  try {
    if (!telk::Play(state, model, table)) return 0;
    for (int tick = 0; tick < 200 && state.TimerEnabled; ++tick) {
      telk::SearchInterval(state, model, table);
      telk::TrackBarPosition(state);
      telk::TimeText(state.T, '.');
      state.T += (state.T2 - state.T1) / 3 + 0.01;
    }
    state.T = -1e300;
    telk::SearchInterval(state, model, table);
  } catch (const telk::Error&) {
    // A cell that is not a number stops the playback with its message.
  }
  return 0;
}
