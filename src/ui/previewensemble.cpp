// The ensemble on the page "Предварительный просмотр": many runs read at once, each shown
// curve's variable drawn as the runs' spread — the band from the least to the largest value,
// the percentiles as lines — under the table's own curve.
#include <QAreaSeries>
#include <QChart>
#include <QDir>
#include <QFileInfo>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QValueAxis>
#include <algorithm>
#include <thread>

#include "document/document.h"
#include "ensemble/runreader.h"
#include "paint/curvechart.h"
#include "preview/curvecompare.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "shell/trim.h"
#include "ui/backgroundtask.h"
#include "ui/pageservices.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {

namespace {

// The percentiles drawn, as fractions, and how their lines are drawn.
const std::vector<double> kFractions = {0.05, 0.5, 0.95};
const char* const kPercentileNames[] = {"p5", "p50", "p95"};
// Not solid: the table's own curve is the solid line over the band.
const Qt::PenStyle kPercentileStyles[] = {Qt::DotLine, Qt::DashLine, Qt::DotLine};

// The runs chosen: the files, or the lines of one list file (paths relative to its folder).
std::vector<std::string> EnsemblePaths(const QStringList& chosen) {
  std::vector<std::string> paths;
  const QFileInfo first(chosen.front());
  const QString suffix = first.suffix().toLower();
  if (chosen.size() == 1 && (suffix == QStringLiteral("txt") || suffix == QStringLiteral("lst"))) {
    for (const std::string& line : ReadTextFile(ToStdString(chosen.front()))) {
      const std::string path(Trim(line));
      if (path.empty() || path.starts_with('#')) continue;
      paths.push_back(ToStdString(first.dir().absoluteFilePath(ToQString(path))));
    }
    if (paths.empty()) throw Error("В списке " + ToStdString(chosen.front()) + " нет файлов");
    return paths;
  }
  for (const QString& path : chosen) paths.push_back(ToStdString(path));
  return paths;
}

}  // namespace

void TPreviewPage::ReadEnsemble() {
  const QStringList chosen = services_.Dialogs().OpenFileNames(
      QStringLiteral("Ансамбль: файлы результатов или файл-список"),
      services_.ProposedFile(ensembleFile_, QString()));
  if (chosen.isEmpty()) return;
  ensembleFile_ = chosen.front();
  const std::vector<std::string> paths = EnsemblePaths(chosen);
  if (doc_.Request.RequestItems.empty()) {
    throw Error("Запрос пуст: ансамбль читается по переменным запроса");
  }
  TEnsembleReading reading;
  reading.request = doc_.Request;
  std::vector<TRunSummary> summaries;
  std::string gridProblem;
  std::vector<double> tableTimes;
  if (HasColumn(doc_.DataTable, 1)) tableTimes = ReadCurve(doc_.DataTable, 1).x;
  const bool completed =
      RunInBackground(this, QStringLiteral("Чтение ансамбля..."), [&](TTaskProgress& progress) {
        // The variables: those of the request the first run that reads holds. The grid: the
        // data table's times, so that the band lies under the table's curve point by point
        // (however long the first run is); without a table, that run's record times.
        for (const std::string& path : paths) {
          try {
            reading.request = ItemsOfFile(path, doc_.Request);
            reading.grid = tableTimes.size() > 1 ? GridOfTimes(tableTimes)
                                                 : GridOfRecordTimes(path, reading.request);
            gridProblem.clear();
            break;
          } catch (const Error& error) {
            gridProblem = error.what();
          }
        }
        if (!gridProblem.empty()) return;
        summaries = ReadRunSummaries(
            paths, reading, std::max(1u, std::thread::hardware_concurrency()), progress.Told());
      });
  if (!completed) return;
  if (!gridProblem.empty()) throw Error("Ни один прогон не прочитан. " + gridProblem);
  QStringList skipped;
  for (const TRunSummary& summary : summaries) {
    if (!summary.problem.empty()) {
      skipped.append(ToQString(summary.run) + QStringLiteral(": ") + ToQString(summary.problem));
    }
  }
  if (skipped.size() == static_cast<qsizetype>(summaries.size())) {
    throw Error("Ни один прогон не прочитан:\n" + ToStdString(skipped.join('\n')));
  }
  ClearEnsembleBands();
  doc_.Ensemble = std::move(summaries);
  ShowRuns();
  ListBoxRuns->setCurrentRow(ListBoxRuns->count() - 1);
  ShowCurves();
  if (!skipped.isEmpty()) {
    services_.Dialogs().Message(QStringLiteral("Пропущены прогоны:\n") + skipped.join('\n'),
                                QStringLiteral("Ансамбль"));
  }
}

void TPreviewPage::ClearEnsembleBands() {
  for (const TEnsembleCurve& drawn : ensembleCurves_) {
    Chart1->chart()->removeSeries(drawn.area);
    delete drawn.area;  // and its two edges
    for (QLineSeries* line : drawn.lines) {
      Chart1->chart()->removeSeries(line);
      delete line;
    }
  }
  ensembleCurves_.clear();
}

void TPreviewPage::DrawEnsembleBands() {
  ClearEnsembleBands();
  if (doc_.Ensemble.empty() || Differences()) return;
  for (size_t c = 0; c < curves_.size(); ++c) {
    std::optional<TEnsembleBand> band = EnsembleBand(doc_.Ensemble, VariableOf(c), kFractions);
    if (!band) continue;
    const TDisplayUnit unit = ColumnUnit(columns_[c]);
    ScaleCurve(band->minimum, unit.factor, unit.offset);
    ScaleCurve(band->maximum, unit.factor, unit.offset);
    for (TCurve& quantile : band->quantiles) ScaleCurve(quantile, unit.factor, unit.offset);
    auto* area = new QAreaSeries(new QLineSeries, new QLineSeries);
    area->upperSeries()->setParent(area);
    area->lowerSeries()->setParent(area);
    area->setObjectName(QStringLiteral("EnsembleBand%1").arg(c + 1));
    area->setBrush(kSeriesColours[c].lighter(180));  // opaque: cheaper to repaint
    area->setPen(Qt::NoPen);
    Chart1->chart()->addSeries(area);
    std::vector<QLineSeries*> lines;
    for (size_t q = 0; q < kFractions.size(); ++q) {
      auto* line = new QLineSeries;
      line->setObjectName(QStringLiteral("EnsemblePercentile%1_%2").arg(c + 1).arg(q + 1));
      QPen pen(kSeriesColours[c].darker(130));
      pen.setWidth(1);
      pen.setCosmetic(true);
      pen.setStyle(kPercentileStyles[q]);
      line->setPen(pen);
      line->setName(Series[c]->name() + QStringLiteral(" (ансамбль, %1)").arg(kPercentileNames[q]));
      Chart1->chart()->addSeries(line);
      lines.push_back(line);
    }
    // The legend names the band and the median; p5 and p95 are the dotted lines beside it.
    for (QLineSeries* line : {lines.front(), lines.back()}) {
      for (QLegendMarker* marker : Chart1->chart()->legend()->markers(line))
        marker->setVisible(false);
    }
    area->attachAxis(axisX_);
    area->attachAxis(axisY_);
    for (QLineSeries* line : lines) {
      line->attachAxis(axisX_);
      line->attachAxis(axisY_);
    }
    area->setName(
        Series[c]->name() +
        QStringLiteral(" (ансамбль из %1: мин - макс, p5 и p95 точками)").arg(band->runs));
    ensembleCurves_.push_back({c, std::move(*band), area, std::move(lines)});
  }
}

void TPreviewPage::ShowEnsemblePoints(const TEnsembleCurve& drawn, double from, double to,
                                      int width) {
  const TEnsembleBand& band = drawn.band;
  QList<QPointF> upper, lower;
  // Many more points than pixel columns: each column's extremes, as a line through all would show.
  const TPixelBand high =
      BandByPixelColumns(band.maximum.x, band.maximum.y, from, to, std::max(1, width / 2));
  if (high.points > 4 * high.x.size()) {
    const TPixelBand low =
        BandByPixelColumns(band.minimum.x, band.minimum.y, from, to, std::max(1, width / 2));
    for (size_t k = 0; k < high.x.size(); ++k) upper.append(QPointF(high.x[k], high.high[k]));
    for (size_t k = 0; k < low.x.size(); ++k) lower.append(QPointF(low.x[k], low.low[k]));
  } else {
    for (size_t k = 0; k < band.maximum.x.size(); ++k) {
      upper.append(QPointF(band.maximum.x[k], band.maximum.y[k]));
      lower.append(QPointF(band.minimum.x[k], band.minimum.y[k]));
    }
  }
  drawn.area->upperSeries()->replace(upper);
  drawn.area->lowerSeries()->replace(lower);
  for (size_t q = 0; q < drawn.lines.size(); ++q) {
    ShowPoints(drawn.lines[q], band.quantiles[q], from, to, width);
  }
}

QString TPreviewPage::EnsembleReadout(double time) const {
  if (ensembleCurves_.empty()) return {};
  const char sep = LocaleDecimalSeparator();
  const auto text = [&](double v) {
    return std::isnan(v) ? QStringLiteral("-") : ToQString(FormatReal(v, sep));
  };
  QStringList parts;
  for (const TEnsembleCurve& drawn : ensembleCurves_) {
    const TEnsembleBand& band = drawn.band;
    parts.append(text(ValueAt(band.minimum, time)) + QStringLiteral("…") +
                 text(ValueAt(band.maximum, time)) + QStringLiteral(" (p50 ") +
                 text(ValueAt(band.quantiles[1], time)) + QStringLiteral(")"));
  }
  return QStringLiteral("ансамбль: ") + parts.join(QStringLiteral(" / "));
}

}  // namespace telk
