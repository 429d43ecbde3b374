/*
 * Builds the request for every drawn volume's variable: VolumeCode gives each volume's code, and
 * AppendModelRequest adds one item per volume, series after series, with each series' multiplier
 * and addend.
 */
#include "schematic/modelrequest.h"

#include <string>

#include "reading/plant.h"

namespace telk {
namespace {

// Pads a one-digit non-negative value to two digits: 7 gives "07", while 123 stays "123" and -5
// stays "-5".
std::string TwoDigits(int32_t value) {
  std::string text = std::to_string(value);
  if (text.size() < 2 && value >= 0) text.insert(0, 1, '0');
  return text;
}

}  // namespace

// A hydrodynamic volume of component 120, volume 3, gives 120030000, computed in 64 bits because a
// component of 2148 or more would overflow int32. For any other source, component 11201, volume 3,
// mesh point 5 gives 1201, 0, 03 and 05 joined: 120100305.
std::string VolumeCode(const TSeries& series, const TVol& volume) {
  return series.SourceKind == TSourceKind::HydrodynamicVolumes
             ? std::to_string(int64_t{volume.ComponentNumber} * 1000000 +
                              int64_t{volume.VolumeNumber} * 10000)
             : std::to_string(volume.ComponentNumber - 10000) + "0" +
                   TwoDigits(volume.VolumeNumber) + TwoDigits(series.MeshPoint);
}

void AppendModelRequest(const TSchematicModel& model, TRequest& request) {
  request.StartTime = 0.0f;
  request.ShiftTime = 0.0f;
  request.EndTime = 999999.0f;
  for (const auto& series : model.Series) {
    for (const TVol& volume : series->Volumes) {
      // An XTV file's channel says its place in its name ("alpn-10A01") and has no code.
      const bool xtv = series->XtvChannels;
      request.RequestItems.push_back(MakeQueryItem(
          xtv ? series->Parameter + CellPlace(volume.ComponentNumber, volume.VolumeNumber - 1)
              : series->Parameter,
          xtv ? std::string() : VolumeCode(*series, volume),
          static_cast<float>(series->RequestMultiplier),
          static_cast<float>(series->RequestAddend)));
    }
  }
}

}  // namespace telk
