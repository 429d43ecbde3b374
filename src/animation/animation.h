#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "schematic/model.h"
#include "shell/stringtable.h"
#include "table/datatable.h"

namespace telk {

// The rows the animation plays: time in column 0, then one value column per drawn volume,
// series after series. No header rows (the data table's data rows, sharing its values).
using TAnimationTable = TDataTable;

// The number in a cell; Error with the standard conversion message when it is not one
// (a cell the table does not have reads as empty text).
double AnimationNumber(const TAnimationTable& table, size_t column, size_t row);

// Gives every drawn volume the straight line through its values at rows k and k + 1, at
// the times t1 and t2. Over an interval of no length the value of row k + 1 holds.
void ComputeValueLines(TSchematicModel& model, const TAnimationTable& table, size_t k, double t1,
                       double t2);

// Where the playback is.
struct TPlaybackState {
  double T = 0.0;           // the time the next frame shows
  double S = 0.01;          // time added per tick
  int TimerInterval = 100;  // ms
  bool TimerEnabled = false;
  int K = 0;  // the current interval: rows K and K + 1
  double T1 = 0.0, T2 = 0.0;
  double TrackScale = 0.0, TrackOffset = 0.0;
  bool Guard = false;
  bool Prepared = false;  // Play has prepared the playback
};

// Play: from the first time point, step 0.01; false (nothing prepared) for a table of fewer
// than two rows. Equal first and last times leave the track bar at 0.
bool Play(TPlaybackState& state, TSchematicModel& model, const TAnimationTable& table);

// The track bar's range after the table grew: from its first to its (new) last time. A
// running playback goes on into the new rows.
void ExtendPlayback(TPlaybackState& state, const TAnimationTable& table);

// Moves the interval to the one holding T, reading only the rows next to it; switches the
// timer off past either end.
void SearchInterval(TPlaybackState& state, TSchematicModel& model, const TAnimationTable& table);

// The track bar's position for the current time (0..1000).
int TrackBarPosition(const TPlaybackState& state);

// The four speeds: 0 "|>", 1 ">", 2 ">>", 3 ">>>".
void SetSpeed(TPlaybackState& state, int speed);

// The read-outs: the time with 3 decimals of its 6 significant digits, the step, and the
// model time per second.
std::string TimeText(double t, char sep);
std::string RateText(const TPlaybackState& state, char sep);

}  // namespace telk
