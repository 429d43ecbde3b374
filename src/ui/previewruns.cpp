// The runs beside the table on the page "Предварительный просмотр": their list, their
// curves, and how a run of many more records than the chart has pixel columns is drawn.
#include <QAreaSeries>
#include <QChart>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>

#include "document/document.h"
#include "paint/curvechart.h"
#include "preview/curvecompare.h"
#include "ui/backgroundtask.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {

namespace {

// The user declined to pick a column for the variable: not asked again.
constexpr size_t kNoColumn = static_cast<size_t>(-1);

}  // namespace

// A run's curve: as the table's where it has about as many points as the chart has pixel
// columns; where it has many more (a noisy measurement), a line through the middles of the
// band its values fill in each column, over the band. A dashed line through every minimum
// and maximum of a zig-zag costs a repaint a hundred times more than the band does.
void TPreviewPage::ShowRunPoints(const TRunCurve& drawn, double from, double to, int width) {
  const TPixelBand band =
      BandByPixelColumns(drawn.points.x, drawn.points.y, from, to, std::max(1, width / 2));
  if (band.points <= 4 * band.x.size()) {
    ShowPoints(drawn.series, drawn.points, from, to, width);
    drawn.band->upperSeries()->clear();
    drawn.band->lowerSeries()->clear();
    return;
  }
  QList<QPointF> upper, lower, middle;
  for (size_t k = 0; k < band.x.size(); ++k) {
    upper.append(QPointF(band.x[k], band.high[k]));
    lower.append(QPointF(band.x[k], band.low[k]));
    middle.append(QPointF(band.x[k], band.mean[k]));
  }
  drawn.band->upperSeries()->replace(upper);
  drawn.band->lowerSeries()->replace(lower);
  drawn.series->replace(middle);
}

QWidget* TPreviewPage::CreateRunPanel(QWidget* parent) {
  auto* panel = Named<QWidget>("PanelRuns", parent);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  BitBtnRunAdd = GlyphButton("BitBtnRunAdd", QStringLiteral("Добавить расчёт или эксперимент"),
                             QStyle::SP_DialogOpenButton, panel);
  BitBtnRunDelete = GlyphButton("BitBtnRunDelete", QStringLiteral("Убрать"),
                                QStyle::SP_DialogDiscardButton, panel);
  BitBtnEnsemble = GlyphButton(
      "BitBtnEnsemble",
      QStringLiteral("Ансамбль… (много расчётов сразу или файл-список): полоса от наименьшего "
                     "до наибольшего значения, процентили 5, 50, 95"),
      QStyle::SP_FileDialogDetailedView, panel);
  CheckBoxDifference = Named<QCheckBox>("CheckBoxDifference", panel);
  CheckBoxDifference->setText(QStringLiteral("Разность"));
  CheckBoxDifference->setToolTip(QStringLiteral("Расчёт минус таблица данных"));
  ListBoxRuns = Named<QListWidget>("ListBoxRuns", panel);
  // A long line ("Ансамбль: 59 из 59 прогонов") wraps in the narrow list instead of being cut.
  ListBoxRuns->setWordWrap(true);
  ListBoxRuns->setTextElideMode(Qt::ElideNone);
  ListBoxRuns->setResizeMode(QListView::Adjust);
  auto* strip = new QHBoxLayout;
  strip->addWidget(BitBtnRunAdd);
  strip->addWidget(BitBtnRunDelete);
  strip->addWidget(BitBtnEnsemble);
  strip->addWidget(CheckBoxDifference);
  strip->addStretch(1);
  layout->addLayout(strip);
  layout->addWidget(ListBoxRuns, 1);
  connect(BitBtnRunAdd, &QToolButton::clicked, this,
          services_.Command([this] { BitBtnRunAddClick(); }));
  connect(BitBtnRunDelete, &QToolButton::clicked, this,
          services_.Command([this] { BitBtnRunDeleteClick(); }));
  connect(BitBtnEnsemble, &QToolButton::clicked, this,
          services_.Command([this] { BitBtnEnsembleClick(); }));
  connect(CheckBoxDifference, &QCheckBox::toggled, this,
          services_.Command([this] { ShowCurves(); }));
  return panel;
}

void TPreviewPage::ClearRunCurves() {
  for (const TRunCurve& drawn : runCurves_) {
    Chart1->chart()->removeSeries(drawn.series);
    delete drawn.series;
    Chart1->chart()->removeSeries(drawn.band);
    delete drawn.band;  // and its two edges
  }
  runCurves_.clear();
}

bool TPreviewPage::Differences() const {
  return CheckBoxDifference->isChecked() && !doc_.Runs.empty();
}

std::optional<size_t> TPreviewPage::ColumnOfRun(TRun& run, const std::string& variable) {
  if (const auto column = RunColumn(run, variable)) return column;
  if (run.Kind != TResultKind::Csv || run.Titles.empty() || run.Chosen.contains(variable)) {
    return std::nullopt;
  }
  QStringList titles;
  for (const std::string& title : run.Titles) titles.append(ToQString(title));
  const int chosen = services_.Dialogs().ChooseItem(
      QStringLiteral("Столбец для ") + ToQString(variable),
      QStringLiteral("В файле ") + ToQString(run.Name) + QStringLiteral(" нет столбца \"") +
          ToQString(variable) + QStringLiteral("\". Какой столбец показать?"),
      titles);
  run.Chosen[variable] = chosen < 0 ? kNoColumn : static_cast<size_t>(chosen);
  return RunColumn(run, variable);
}

void TPreviewPage::DrawRunCurves() {
  ClearRunCurves();
  accuracyRange_ = {NAN, NAN};  // the read-out's accuracy is worked out anew
  const bool differences = Differences();
  for (size_t c = 0; c < curves_.size(); ++c) {
    const std::string variable = VariableOf(c);
    for (size_t r = 0; r < doc_.Runs.size(); ++r) {
      TRun& run = doc_.Runs[r];
      const auto column = ColumnOfRun(run, variable);
      if (!column) continue;
      // A restart-plot file's values in the chosen units, as the table's; a data file or CSV
      // (measurements) is taken to be in them already.
      TCurve values = run.Columns[*column];
      if (IsCalculation(run.Kind)) {
        const TDisplayUnit unit = ColumnUnit(columns_[c]);
        ScaleCurve(values, unit.factor, unit.offset);
      }
      auto* series = new QLineSeries;
      series->setObjectName(QStringLiteral("RunSeries%1_%2").arg(c + 1).arg(r + 1));
      // A run's curves keep the colour of the table's curve and take a line style of their own.
      series->setPen(RunPen(c, r));
      series->setName(Series[c]->name() + QStringLiteral(" (") + ToQString(run.Name) +
                      (differences ? QStringLiteral(" - таблица)") : QStringLiteral(")")));
      // The band under the line, in the curve's colour seen through.
      auto* band = new QAreaSeries(new QLineSeries, new QLineSeries);
      band->upperSeries()->setParent(band);
      band->lowerSeries()->setParent(band);
      band->setObjectName(QStringLiteral("RunBand%1_%2").arg(c + 1).arg(r + 1));
      QColor fill = kSeriesColours[c];
      fill = fill.lighter(170);  // opaque: a see-through fill costs a repaint twice as much
      band->setBrush(fill);
      band->setPen(Qt::NoPen);
      for (QAbstractSeries* shown : std::initializer_list<QAbstractSeries*>{band, series}) {
        Chart1->chart()->addSeries(shown);
        shown->attachAxis(axisX_);
        shown->attachAxis(axisY_);
      }
      for (QLegendMarker* marker : Chart1->chart()->legend()->markers(band)) {
        marker->setVisible(false);
      }
      runCurves_.push_back({c, r, *column,
                            differences ? DifferenceCurve(curves_[c], values) : values, series,
                            band});
    }
  }
  // The table's curves over the runs' and the ensemble's bands: added again, drawn last.
  if (!runCurves_.empty() || !ensembleCurves_.empty()) {
    for (QLineSeries* series : Series) {
      Chart1->chart()->removeSeries(series);
      Chart1->chart()->addSeries(series);
      series->attachAxis(axisX_);
      series->attachAxis(axisY_);
    }
  }
  for (QLineSeries* series : Series) series->setVisible(!differences);
}

void TPreviewPage::ShowRuns() {
  ListBoxRuns->clear();
  for (const TRun& run : doc_.Runs) {
    ListBoxRuns->addItem(ToQString(run.Name));
    ListBoxRuns->item(ListBoxRuns->count() - 1)->setToolTip(ToQString(run.Path.string()));
  }
  if (!doc_.Ensemble.empty()) {
    size_t whole = 0;
    for (const TRunSummary& summary : doc_.Ensemble) whole += summary.problem.empty();
    const QString text =
        QStringLiteral("Ансамбль: %1 из %2 прогонов").arg(whole).arg(doc_.Ensemble.size());
    ListBoxRuns->addItem(text);
    ListBoxRuns->item(ListBoxRuns->count() - 1)->setToolTip(text);  // the list is narrow
  }
}

void TPreviewPage::AddRun() {
  const QString path =
      services_.Dialogs().OpenFileName(QStringLiteral("Добавить расчёт или эксперимент"),
                                       services_.ProposedFile(runFile_, QString()));
  if (path.isEmpty()) return;
  runFile_ = path;
  TRun run;
  const bool completed =
      RunInBackground(this, QStringLiteral("Чтение расчёта..."), [&](TTaskProgress& progress) {
        run = ReadRun(ToStdString(path), doc_.Request, [&](int64_t position, int64_t size) {
          progress.percent = static_cast<int>(position * 100 / std::max<int64_t>(size, 1));
          return !progress.cancelled.load();
        });
      });
  if (!completed) return;
  doc_.Runs.push_back(std::move(run));
  ShowRuns();
  ListBoxRuns->setCurrentRow(ListBoxRuns->count() - 1);
  ShowCurves();
}

void TPreviewPage::DeletePickedRun() {
  const int row = ListBoxRuns->currentRow();
  if (row < 0) return;
  if (static_cast<size_t>(row) >= doc_.Runs.size()) {
    if (doc_.Ensemble.empty()) return;
    ClearEnsembleBands();
    doc_.Ensemble.clear();
    ShowRuns();
    ShowCurves();
    return;
  }
  ClearRunCurves();  // they point into the runs
  doc_.Runs.erase(doc_.Runs.begin() + row);
  ShowRuns();
  ListBoxRuns->setCurrentRow(std::min(row, ListBoxRuns->count() - 1));
  ShowCurves();
}

}  // namespace telk
