// The preview's read-out of accuracy: each measurement against the table's curves over the
// chart's visible time.
#include <QValueAxis>
#include <algorithm>

#include "accuracy/accuracy.h"
#include "document/document.h"
#include "shell/error.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"

namespace telk {
namespace {

// Three significant digits, e.g. 0.012345 becomes 0.0123; no value prints a dash.
QString Figure(const std::optional<double>& value) {
  return value ? QString::number(*value, 'g', 3) : QStringLiteral("-");
}

}  // namespace

QString TPreviewPage::AccuracyReadout() const {
  const std::pair<double, double> range{axisX_->min(), axisX_->max()};
  // The text is cached per axis range: the same min and max return it unchanged, any other range
  // rebuilds it.
  if (range == accuracyRange_) return accuracyText_;
  accuracyRange_ = range;
  accuracyText_.clear();
  QStringList parts;
  for (size_t r = 0; r < doc_.Runs.size(); ++r) {
    const TRun& run = doc_.Runs[r];
    if (IsCalculation(run.Kind)) continue;  // a measurement judges; a calculation does not
    QStringList aa, wf;
    bool any = false;
    // Every curve adds one entry to both lists, so positions in the "/"-separated figures follow
    // curve order even where a curve is not judged.
    for (size_t c = 0; c < curves_.size(); ++c) {
      std::optional<double> a, w;
      const auto drawn =
          std::find_if(runCurves_.begin(), runCurves_.end(),
                       [&](const TRunCurve& d) { return d.curve == c && d.run == r; });
      // A curve counts only when this run has a drawn column for it and the table's curve has
      // points.
      if (drawn != runCurves_.end() && !curves_[c].x.empty()) {
        const TCurve& measured = run.Columns[drawn->column];
        TAccuracySettings settings;
        // The visible time both histories cover.
        settings.from = std::max({range.first, curves_[c].xMin, measured.xMin});
        settings.to = std::min({range.second, curves_[c].xMax, measured.xMax});
        try {
          const TVariableAccuracy found =
              VariableAccuracy(VariableOf(c), curves_[c], measured, settings);
          a = found.figures.aa;
          w = found.figures.wf;
          any = true;
        } catch (const Error&) {
          // Not judged over this range: "-".
        }
      }
      aa.append(Figure(a));
      wf.append(Figure(w));
    }
    // A run with no curve judged adds nothing rather than a line of dashes.
    if (!any) continue;
    parts.append(QStringLiteral("точность по %1: AA %2, WF %3 Гц")
                     .arg(ToQString(run.Name), aa.join(QStringLiteral(" / ")),
                          wf.join(QStringLiteral(" / "))));
  }
  // Runs are separated by three spaces; with nothing judged the text is empty.
  accuracyText_ = parts.join(QStringLiteral("   "));
  return accuracyText_;
}

}  // namespace telk
