// libFuzzer target: any bytes as a data file, animated over a small schematic: Play, every
// interval by ticks forward and a jump back, as the playback does.
#include <cstdint>
#include <memory>
#include <string>

#include "animation/animation.h"
#include "shell/codepage.h"
#include "shell/error.h"
#include "shell/textfile.h"
#include "table/datatablefile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const telk::TextLines lines = telk::SplitLines(
      telk::DecodeFileText(std::string(reinterpret_cast<const char*>(data), size)));
  const telk::TAnimationTable table = telk::DataTableFromDataFile(lines, '.');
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
