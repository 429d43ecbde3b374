#include "schematic/boxpacking.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace telk {
namespace {

// The upper edge of what is placed: level runs from left to right over the whole width.
struct TRun {
  double x0, x1, y;
};

class TSkyline {
 public:
  explicit TSkyline(double width) : runs_{{0, width, 0}}, width_(width) {}

  // The lowest, then leftmost, place for a box of width w: its lower left corner.
  TPoint Lowest(double w) const {
    TPoint best{0, INFINITY};
    for (const TRun& start : runs_) {
      const double x = start.x0;
      if (x + w > width_ * (1 + 1e-12)) break;
      double y = 0;
      for (const TRun& run : runs_) {
        if (run.x1 > x && run.x0 < x + w) y = std::max(y, run.y);
      }
      if (y < best.y) best = {x, y};
    }
    return best;
  }

  // The box at `corner`, w wide and h high, now lies on the skyline.
  void Put(TPoint corner, double w, double h) {
    const double x0 = corner.x, x1 = corner.x + w;
    std::vector<TRun> runs;
    bool put = false;
    for (const TRun& run : runs_) {
      if (run.x1 <= x0 || run.x0 >= x1) {
        runs.push_back(run);
        continue;
      }
      if (run.x0 < x0) runs.push_back({run.x0, x0, run.y});
      if (!put) runs.push_back({x0, x1, corner.y + h});
      put = true;
      if (run.x1 > x1) runs.push_back({x1, run.x1, run.y});
    }
    // Neighbours at one height are one run.
    runs_.clear();
    for (const TRun& run : runs) {
      if (!runs_.empty() && runs_.back().y == run.y) {
        runs_.back().x1 = run.x1;
      } else {
        runs_.push_back(run);
      }
    }
  }

 private:
  std::vector<TRun> runs_;
  double width_;
};

}  // namespace

std::vector<TPoint> PackBoxes(const std::vector<TPoint>& sizes, double gap, double ratio) {
  std::vector<TPoint> corners(sizes.size());
  if (sizes.empty()) return corners;
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return sizes[a].y > sizes[b].y; });
  // Each box takes its gap on its right and above it; so does the arrangement, which is
  // measured without it.
  double widest = 0;
  for (const TPoint& size : sizes) widest = std::max(widest, size.x + gap);
  std::vector<double> widths;
  double row = 0;
  for (const size_t k : order) {
    row += sizes[k].x + gap;
    if (row >= widest) widths.push_back(row);
  }
  double bestScale = -1, bestWidth = INFINITY;
  for (const double width : widths) {
    TSkyline skyline(width);
    std::vector<TPoint> placed(sizes.size());
    double right = 0, top = 0;
    for (const size_t k : order) {
      const TPoint corner = skyline.Lowest(sizes[k].x + gap);
      skyline.Put(corner, sizes[k].x + gap, sizes[k].y + gap);
      placed[k] = corner;
      right = std::max(right, corner.x + sizes[k].x);
      top = std::max(top, corner.y + sizes[k].y);
    }
    // The scale it is drawn at in a picture `ratio` wide and 1 high.
    const double scale =
        std::min(right > 0 ? ratio / right : INFINITY, top > 0 ? 1 / top : INFINITY);
    if (scale > bestScale * (1 + 1e-9) || (scale >= bestScale * (1 - 1e-9) && right < bestWidth)) {
      bestScale = scale;
      bestWidth = right;
      corners = placed;
    }
  }
  return corners;
}

}  // namespace telk
