#include "schematic/drawnlengths.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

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

// Whether the series is a time-dependent volume's: drawn at one small size, level.
class TTimeDependent {
 public:
  explicit TTimeDependent(const TComponentModel& components) {
    for (const TRelapCompVol& component : components.Components) {
      if (component.Type == "tmdpvol") numbers_.insert(component.Number);
    }
  }
  bool operator()(const TSeries& s) const { return numbers_.contains(s.ComponentNumber); }

 private:
  std::set<int32_t> numbers_;
};

// A component drawn shorter than `least` in all: its horizontal parts longer by one amount
// (a few steps: each part grows at least as much as the amount added to it).
void LengthenToLeast(TSeries& series, double least) {
  size_t horizontal = 0;
  for (const TVol& volume : series.Volumes) horizontal += volume.DX != 0 ? 1 : 0;
  if (horizontal == 0) return;
  for (int step = 0; step < 4; ++step) {
    double length = 0;
    for (const TVol& volume : series.Volumes) length += std::hypot(volume.DX, volume.DY);
    if (length >= least * (1 - 1e-9)) return;
    const double more = (least - length) / static_cast<double>(horizontal);
    for (TVol& volume : series.Volumes) {
      if (volume.DX != 0) volume.DX = std::copysign(std::abs(volume.DX) + more, volume.DX);
    }
  }
}

// Levels closer than this (model units) are one level.
constexpr double kSameLevel = 1e-3;

}  // namespace

void ChooseDrawnLengths(const std::vector<TSeries*>& series, const TComponentModel& components,
                        const TDrawnLengths& sizes) {
  const TTimeDependent timeDependent(components);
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
  const double least = std::max(sizes.Least * reference, sizes.LeastPixels * sizes.Pixel);
  const double leastComponent =
      std::max(sizes.LeastComponent * reference, sizes.LeastComponentPixels * sizes.Pixel);
  for (TSeries* s : series) {
    if (timeDependent(*s)) {
      const double size = std::max(sizes.TimeDependent * reference, leastComponent);
      for (TVol& volume : s->Volumes) {
        volume.DX = size / static_cast<double>(s->Volumes.size());
        if (!volume.TrueRise) volume.TrueRise = volume.DY;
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
    LengthenToLeast(*s, leastComponent);
    UpdateSeries(*s);
  }
}

void ChooseDrawnHeights(const TPlantGraph& graph, const TComponentModel& components,
                        const TDrawnLengths& sizes) {
  const TTimeDependent timeDependent(components);
  std::vector<double> levels;
  double reference = 0;
  for (const TNode& node : graph.nodes) {
    if (timeDependent(*node.series)) continue;
    for (const double dy : node.dy) levels.push_back(node.y + dy);
    reference = std::max(reference, Height(*node.series));
  }
  if (!(reference > 0) || !std::isfinite(reference)) return;
  std::sort(levels.begin(), levels.end());
  // One level for heights that are the same but for rounding.
  std::vector<double> distinct;
  for (const double level : levels) {
    if (distinct.empty() || level - distinct.back() > kSameLevel) distinct.push_back(level);
  }
  const double least = std::max(sizes.LeastRise * reference, sizes.LeastPixels * sizes.Pixel);
  const double leastComponent =
      std::max(sizes.LeastComponent * reference, sizes.LeastComponentPixels * sizes.Pixel);
  const double threshold = sizes.RiseThreshold * reference;
  const auto levelOf = [&](double y) {
    const auto above = std::lower_bound(distinct.begin(), distinct.end(), y - kSameLevel);
    return std::min(static_cast<size_t>(above - distinct.begin()), distinct.size() - 1);
  };
  // The drawn rise from each level to the next.
  std::vector<double> rises(distinct.size(), 0.0);
  for (size_t i = 1; i < distinct.size(); ++i) {
    rises[i] = std::max(least, Shortened(distinct[i] - distinct[i - 1], threshold));
  }
  // A component of vertical volumes alone spans at least its least length: the rises
  // between the levels of its ends grow alike.
  for (const TNode& node : graph.nodes) {
    if (timeDependent(*node.series) || node.Horizontal()) continue;
    const auto [low, high] = std::minmax_element(node.dy.begin(), node.dy.end());
    const size_t from = levelOf(node.y + *low), to = levelOf(node.y + *high);
    if (to <= from) continue;
    double span = 0;
    for (size_t i = from + 1; i <= to; ++i) span += rises[i];
    if (span >= leastComponent) continue;
    for (size_t i = from + 1; i <= to; ++i) {
      rises[i] += (leastComponent - span) / static_cast<double>(to - from);
    }
  }
  std::vector<double> drawn = {0};
  for (size_t i = 1; i < distinct.size(); ++i) drawn.push_back(drawn.back() + rises[i]);
  // A level's drawn height: that of the level it is one with.
  const auto drawnAt = [&](double y) { return drawn[levelOf(y)]; };
  for (const TNode& node : graph.nodes) {
    if (timeDependent(*node.series)) continue;
    auto& volumes = node.series->Volumes;
    for (size_t k = 0; k < volumes.size(); ++k) {
      TVol& volume = volumes[k];
      if (!volume.TrueRise) volume.TrueRise = volume.DY;
      volume.DY = drawnAt(node.y + node.dy[k + 1]) - drawnAt(node.y + node.dy[k]);
    }
    UpdateSeries(*node.series);
  }
}

}  // namespace telk
