/*
 * Finds the volume under a pixel, words the read-out for one volume, places the component numbers
 * of hydrodynamic series and picks a font size for them, all from the pixel geometry that
 * ForEachDrawnVolume gives for the current transform. VolumeAt and ComponentLabels both walk the
 * volumes in drawing order. ComponentLabels keeps the boxes of labels already placed, so each
 * later label is scored against the earlier ones. Nothing is kept between calls; each result
 * depends only on the model, the transform and the arguments.
 */
#include "animation/explore.h"

#include <algorithm>
#include <cmath>

#include "shell/numbertext.h"

namespace telk {
namespace {

// The distance from (x, y) to the segment a-b, in pixels.
double DistanceToSegment(double x, double y, TPixel a, TPixel b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  // t is the fraction along a-b of the point nearest (x, y), and a segment of no length projects
  // onto a. For a=(0,0), b=(10,0) and the point (4,3), t=0.4 and the distance is 3; for the point
  // (15,0), t=1.5 is clamped to 1 and the distance is 5.
  double t = length > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

struct TRect {
  int x, y, w, h;
  bool Overlaps(const TRect& o) const {
    // The edges are half-open, so boxes that only touch do not overlap: x=0, w=10 against o.x=10
    // gives 10 < 10, which is false.
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

}  // namespace

std::optional<TVolumeIndex> VolumeAt(const TSchematicModel& model,
                                     const TSchematicTransform& transform, int x, int y) {
  std::optional<TVolumeIndex> found;
  double nearest = INFINITY;
  ForEachDrawnVolume(model, transform, [&](const TDrawnVolume& drawn) {
    const TVol& volume = model.Series[drawn.Series]->Volumes[drawn.Volume];
    // The half-width is taken as at least 3, plus one pixel: Size 5 gives 6, and Size -2 gives
    // max(2, 3) + 1 = 4.
    const double reach = std::max(std::abs(volume.Size), 3) + 1;
    // A cheap look at the box first: most volumes are far from the mouse.
    if (x < std::min(drawn.From.x, drawn.To.x) - reach ||
        x > std::max(drawn.From.x, drawn.To.x) + reach ||
        y < std::min(drawn.From.y, drawn.To.y) - reach ||
        y > std::max(drawn.From.y, drawn.To.y) + reach) {
      return;
    }
    const double distance = DistanceToSegment(x, y, drawn.From, drawn.To);
    // With <=, a later volume at the same distance replaces an earlier one, so the volume drawn on
    // top wins the tie.
    if (distance <= reach && distance <= nearest) {
      nearest = distance;
      found = TVolumeIndex{drawn.Series, drawn.Volume};
    }
  });
  return found;
}

std::string VolumeReadout(const TSeries& series, const TVol& volume, double t, bool withData,
                          char sep) {
  // The value is the volume's straight line for the current interval, taken at t.
  const std::string value =
      withData ? FormatReal(volume.ValueIntercept + volume.ValueSlope * t, sep) : "—";
  return series.Name + " · объём " + std::to_string(volume.VolumeNumber) + " · " +
         series.Parameter + " = " + value + " (" + FormatReal(series.RangeMin, sep) + " … " +
         FormatReal(series.RangeMax, sep) + ")";
}

std::vector<TLabel> ComponentLabels(
    const TSchematicModel& model, const TSchematicTransform& transform, int width, int height,
    const std::function<std::pair<int, int>(const std::string&)>& measure) {
  std::vector<TRect> volumes;
  std::vector<std::vector<TDrawnVolume>> ofSeries(model.Series.size());
  ForEachDrawnVolume(model, transform, [&](const TDrawnVolume& drawn) {
    // A negative Size counts as no reach here, whereas VolumeAt uses its absolute value.
    const int reach = std::max(model.Series[drawn.Series]->Volumes[drawn.Volume].Size, 0);
    const int x = std::min(drawn.From.x, drawn.To.x) - reach;
    const int y = std::min(drawn.From.y, drawn.To.y) - reach;
    // The +1 gives a volume with no pixel extent a box of its own: with From.x = To.x = 50 and
    // reach 2, the box is x=48, w=5, which covers 48..52.
    volumes.push_back({x, y, std::abs(drawn.To.x - drawn.From.x) + 2 * reach + 1,
                       std::abs(drawn.To.y - drawn.From.y) + 2 * reach + 1});
    ofSeries[drawn.Series].push_back(drawn);
  });
  const auto overlaps = [](const TRect& place, const std::vector<TRect>& others) {
    return std::count_if(others.begin(), others.end(),
                         [&](const TRect& other) { return place.Overlaps(other); });
  };
  std::vector<TLabel> labels;
  std::vector<TRect> placed;
  for (size_t s = 0; s < model.Series.size(); ++s) {
    const TSeries& series = *model.Series[s];
    if (ofSeries[s].empty() || series.SourceKind != TSourceKind::HydrodynamicVolumes) continue;
    TLabel label;
    label.Text = std::to_string(series.ComponentNumber);
    std::tie(label.Width, label.Height) = measure(label.Text);
    // The gap comes from the first volume's Size, even when the label ends up beside the last or
    // the middle volume.
    const int gap = std::max(series.Volumes.front().Size, 0) + 3;
    // Beside the first volume, then the last and the middle one.
    const std::vector<TDrawnVolume>& drawn = ofSeries[s];
    std::vector<TRect> places;
    // There are four sides for each of three volumes. With one volume all three indices are 0, and
    // with two they are 0, 1, 1, so places can repeat; a repeated place never wins, because only a
    // strictly lower cost replaces the choice.
    for (const size_t v : {size_t{0}, drawn.size() - 1, drawn.size() / 2}) {
      const int cx = (drawn[v].From.x + drawn[v].To.x) / 2;
      const int cy = (drawn[v].From.y + drawn[v].To.y) / 2;
      places.push_back({cx + gap, cy - label.Height / 2, label.Width, label.Height});
      places.push_back({cx - gap - label.Width, cy - label.Height / 2, label.Width, label.Height});
      places.push_back({cx - label.Width / 2, cy - gap - label.Height, label.Width, label.Height});
      places.push_back({cx - label.Width / 2, cy + gap, label.Width, label.Height});
    }
    const TRect* chosen = nullptr;
    int64_t best = 0;
    for (const TRect& place : places) {
      const bool inside =
          place.x >= 0 && place.y >= 0 && place.x + place.w <= width && place.y + place.h <= height;
      // As long as the overlap counts stay below 1000, staying inside the picture ranks first,
      // then overlaps with labels, then overlaps with volumes. An inside place over two volumes
      // costs 2, while an outside place over nothing costs 1,000,000.
      const int64_t cost =
          (inside ? 0 : 1'000'000) + 1000 * overlaps(place, placed) + overlaps(place, volumes);
      if (chosen == nullptr || cost < best) {
        // chosen points into places, which lives only for this series, so the box is copied into
        // placed before the loop moves on.
        chosen = &place;
        best = cost;
      }
    }
    // A number that would lie on another is left out: the read-out names the component.
    if (overlaps(*chosen, placed) > 0) continue;
    placed.push_back(*chosen);
    label.X = chosen->x;
    label.Y = chosen->y;
    labels.push_back(std::move(label));
  }
  return labels;
}

int LabelPixelSize(const TSchematicModel& model, const TSchematicTransform& transform) {
  std::vector<double> lengths;
  ForEachDrawnVolume(model, transform, [&](const TDrawnVolume& drawn) {
    lengths.push_back(std::hypot(drawn.To.x - drawn.From.x, drawn.To.y - drawn.From.y));
  });
  // With no drawn volumes there are no lengths to take a median of, so the size is 10.
  if (lengths.empty()) return 10;
  const auto middle = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
  std::nth_element(lengths.begin(), middle, lengths.end());
  // For an even count the upper of the two middle lengths is taken. A median of 20 px gives 16,
  // clamped to 12; 12 px gives 9.6, rounded to 10; 5 px gives 4, raised to 8.
  return std::clamp(static_cast<int>(std::lround(*middle * 0.8)), 8, 12);
}

}  // namespace telk
