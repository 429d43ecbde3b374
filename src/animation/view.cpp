/*
 * Maps model coordinates to pixels and walks the schematic's volumes at those pixels for drawing,
 * hit-testing and labelling. RecomputeTransform fits scales and offsets to the model's extent,
 * then folds in the view's zoom and pan. ForEachDrawnVolume and the draw functions read that
 * transform as it stands, so a change of model, window size or view shows only after it is
 * recomputed. The drawing, connector and legend functions hand their results to callbacks and keep
 * no state.
 */
#include "animation/view.h"

#include <algorithm>
#include <cmath>

#include "schematic/extent.h"

namespace telk {

TPixel TSchematicTransform::Pixel(double x, double y) const {
  return {PixelCoordinate(XScale * x + XOffset), PixelCoordinate(YScale * y + YOffset)};
}

void TViewOptions::ZoomAbout(double factor, double x, double y) {
  // Within limits that keep every pixel coordinate far inside an int.
  const double zoom = std::clamp(Zoom * factor, 1.0 / 64, 4096.0);
  const double k = zoom / Zoom;
  // The new pan keeps the pixel (x, y) in place. With Zoom 1, factor 2, x=100 and PanX=0, k=2 and
  // PanX becomes -100, so the fit pixel 100 shows at 2*100-100 = 100. When the clamp stops the
  // zoom, k is 1 and the pan stays the same.
  PanX = k * PanX + (1 - k) * x;
  PanY = k * PanY + (1 - k) * y;
  Zoom = zoom;
}

void TViewOptions::PanBy(double dx, double dy) {
  PanX += dx;
  PanY += dy;
}

void RecomputeTransform(TSchematicTransform& t, const TSchematicModel& model, int width, int height,
                        const TViewOptions& view) {
  if (model.Count() == 0) return;
  const TModelExtent extent = ModelExtent(model);
  t.MinX = extent.box.minX;
  t.MaxX = extent.box.maxX;
  t.MinY = extent.box.minY;
  t.MaxY = extent.box.maxY;
  const int largest = extent.reach;
  // A margin of the widest reach plus 5 keeps even the widest outline inside the paint box.
  t.Left = t.Top = largest + 5;
  t.Right = width - largest - 5;
  t.Bottom = height - largest - 5;
  if (t.MaxY != t.MinY) {
    // MinY - MaxY is negative, so the scale is negative and larger y is drawn higher. With Top 10,
    // Bottom 110, MinY 0 and MaxY 50, the scale is -2 and the offset 110, so y=0 maps to 110 and
    // y=50 to 10.
    t.YScale = (t.Bottom - t.Top) / (t.MinY - t.MaxY);
    t.YOffset = ((t.Bottom + t.Top) - (t.MinY + t.MaxY) * t.YScale) / 2;
  } else {
    // With a zero scale every point of a flat axis lands on the centre of the rectangle.
    t.YScale = 0;
    t.YOffset = (t.Bottom + t.Top) / 2;
  }
  if (t.MaxX != t.MinX) {
    t.XScale = (t.Right - t.Left) / (t.MaxX - t.MinX);
    t.XOffset = ((t.Right + t.Left) - (t.MaxX + t.MinX) * t.XScale) / 2;
  } else {
    t.XScale = 0;
    t.XOffset = (t.Right + t.Left) / 2;
  }
  if (view.Proportional && t.XScale != 0 && t.YScale != 0) {
    // The smaller magnitude lets both axes fit; the offsets are then recomputed so the box stays
    // centred under the new scale.
    const double scale = std::min(t.XScale, -t.YScale);
    t.XScale = scale;
    t.YScale = -scale;
    t.XOffset = ((t.Right + t.Left) - (t.MaxX + t.MinX) * t.XScale) / 2;
    t.YOffset = ((t.Bottom + t.Top) - (t.MinY + t.MaxY) * t.YScale) / 2;
  }
  t.XScale *= view.Zoom;
  t.YScale *= view.Zoom;
  // The zoom and pan act on the fitted pixel: p becomes Zoom * p + Pan, as TViewOptions describes.
  t.XOffset = view.Zoom * t.XOffset + view.PanX;
  t.YOffset = view.Zoom * t.YOffset + view.PanY;
}

void ForEachDrawnVolume(const TSchematicModel& model, const TSchematicTransform& transform,
                        const std::function<void(const TDrawnVolume&)>& visit) {
  // One TDrawnVolume is reused for every visit, so a visitor that wants to keep a volume must copy
  // it.
  TDrawnVolume drawn;
  for (size_t s = 0; s < model.Series.size(); ++s) {
    const TSeries& series = *model.Series[s];
    // The volumes are chained: each one starts where the previous one ended, and the position
    // accumulates DX and DY.
    double cx = series.StartX, cy = series.StartY;
    TPixel p0 = transform.Pixel(cx, cy);
    int ox = 0, oy = 0;
    const int shift = series.Shift;
    drawn.Series = s;
    for (size_t v = 0; v < series.Volumes.size(); ++v) {
      const TVol& volume = series.Volumes[v];
      cx += volume.DX;
      cy += volume.DY;
      const TPixel p1 = transform.Pixel(cx, cy);
      if (shift != 0) {
        const double ddx = transform.XScale * volume.DX;
        const double ddy = transform.YScale * volume.DY;
        const double length = std::sqrt(ddx * ddx + ddy * ddy);
        // A volume of no length on the screen keeps the shift of the one before it.
        if (length > 0) {
          // The offset runs along the volume's direction on screen and is applied turned a quarter
          // turn, as (+oy, -ox). With shift 4 and a volume pointing right, ox=4 and oy=0, so the
          // volume is drawn 4 pixels higher.
          ox = PixelCoordinate(shift * ddx / length);
          oy = PixelCoordinate(shift * ddy / length);
        }
      }
      drawn.Volume = v;
      drawn.From = {p0.x + oy, p0.y - ox};
      drawn.To = {p1.x + oy, p1.y - ox};
      drawn.Outline = VolumeOutline(volume.Shape, volume.Size, drawn.From.x, drawn.From.y,
                                    drawn.To.x, drawn.To.y);
      visit(drawn);
      // The next volume starts from the unshifted end, because each volume's shift is added
      // afresh.
      p0 = p1;
    }
  }
}

void DrawSchematic(const TSchematicModel& model, const TSchematicTransform& transform, double t,
                   const std::function<void(const TVolumeOutline&, TPackedColour)>& draw) {
  ForEachDrawnVolume(model, transform, [&](const TDrawnVolume& drawn) {
    const TSeries& series = *model.Series[drawn.Series];
    draw(drawn.Outline, VolumeColour(series.Volumes[drawn.Volume], t, series.ColourScale));
  });
}

void DrawConnectors(const TSchematicModel& model, const TSchematicTransform& transform,
                    const std::function<void(TPixel, TPixel)>& draw) {
  for (const TConnector& connector : model.Connectors) {
    double x1, y1, x2, y2;
    PointOf(connector.From, x1, y1);
    PointOf(connector.To, x2, y2);
    draw(transform.Pixel(x1, y1), transform.Pixel(x2, y2));
  }
}

std::vector<TShowScale> LegendEntries(const TSchematicModel& model) {
  std::vector<TShowScale> entries;
  for (const auto& s : model.Series) {
    const bool known = std::any_of(entries.begin(), entries.end(), [&](const TShowScale& e) {
      // The doubles are compared exactly, and the colour scale is not compared at all.
      return e.Name == s->Parameter && e.Maximum == s->RangeMax && e.Minimum == s->RangeMin;
    });
    if (!known) entries.push_back({s->ColourScale, s->RangeMax, s->RangeMin, s->Parameter});
  }
  return entries;
}

}  // namespace telk
