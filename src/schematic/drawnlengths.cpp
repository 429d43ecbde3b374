#include "schematic/drawnlengths.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace telk {
namespace {

// The height a series spans.
double Height(const TSeries& series) {
  double y = 0, low = 0, high = 0;
  for (const TVol& volume : series.Volumes) {
    y += volume.DY;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  return high - low;
}

// The horizontal run drawn for a true run h: as it is up to the threshold, growing with the
// logarithm of h beyond (the two meet with one slope).
double Shortened(double h, double threshold) {
  return h <= threshold ? h : threshold * (1 + std::log(h / threshold));
}

}  // namespace

void ChooseDrawnLengths(const std::vector<TSeries*>& series, const TComponentModel& components,
                        const TDrawnLengths& sizes) {
  std::map<int32_t, std::string> typeOf;
  for (const TRelapCompVol& component : components.Components) {
    typeOf.emplace(component.Number, component.Type);
  }
  const auto timeDependent = [&](const TSeries& s) {
    const auto found = typeOf.find(s.ComponentNumber);
    return found != typeOf.end() && found->second == "tmdpvol";
  };
  double reference = 0;
  for (const TSeries* s : series) {
    if (!timeDependent(*s)) reference = std::max(reference, Height(*s));
  }
  if (reference == 0) {  // a flat plant: its longest horizontal run
    for (const TSeries* s : series) {
      double run = 0;
      for (const TVol& volume : s->Volumes) run += std::abs(volume.DX);
      reference = std::max(reference, run);
    }
  }
  if (!(reference > 0) || !std::isfinite(reference)) return;
  const double threshold = sizes.Threshold * reference;
  const double least = sizes.Least * reference;
  for (TSeries* s : series) {
    if (timeDependent(*s)) {
      for (TVol& volume : s->Volumes) {
        volume.DX = sizes.TimeDependent * reference / static_cast<double>(s->Volumes.size());
        volume.DY = 0;
      }
      UpdateSeries(*s);
      continue;
    }
    double run = 0;
    for (const TVol& volume : s->Volumes) run += std::abs(volume.DX);
    const double factor = run > 0 ? Shortened(run, threshold) / run : 1;
    for (TVol& volume : s->Volumes) {
      if (volume.DX == 0) continue;  // vertical: drawn as its height
      double drawn = std::abs(volume.DX) * factor;
      if (std::hypot(drawn, volume.DY) < least) {
        drawn = std::sqrt(least * least - volume.DY * volume.DY);
      }
      volume.DX = std::copysign(drawn, volume.DX);
    }
    UpdateSeries(*s);
  }
}

}  // namespace telk
