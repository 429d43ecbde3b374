/*
 * Builds the preview page: a fixed-width list panel of variables, curve sets, units and runs
 * beside the chart half, and draws columns of the document's data table as curves. Picking a
 * variable or a set clears everything drawn, then DrawCurve reads each column, scales it to the
 * chosen unit system and appends it to curves_ and columns_ together, so curves_[i] came from
 * column columns_[i] and is drawn in Series[i]. ShowCurves then adds the ensemble bands and run
 * curves, sets the legend and the axis title, and fits the axes. FitAxes takes its range from
 * every drawn curve, and ShowReduced hands each series its points reduced to the visible time
 * range and the plot's pixel width.
 */
#include "ui/previewpage.h"
#include "derived/tablechannel.h"
#include "units/unitsystem.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "paint/curvechart.h"
#include "preview/curvecompare.h"
#include "results/resultfiles.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {

// doc_ is bound once to the services' document, so every method reads and edits that same
// document.
TPreviewPage::TPreviewPage(TPageServices& services)
    : services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("TabSheet5"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CreateListPanel());
  // The list panel has a fixed width, so the chart, with stretch 1, takes all the width the window
  // gains.
  layout->addWidget(CreateChart(), 1);
}

QWidget* TPreviewPage::CreateListPanel() {
  auto* panel = Named<QWidget>("Panel45", this);
  panel->setFixedWidth(201);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(2, 2, 2, 2);
  Button10 = Named<QPushButton>("Button10", QStringLiteral("Обновить перечень"), panel);
  ListBox14 = Named<QListWidget>("ListBox14", panel);
  // Extended selection lets SelectedVariables gather several rows for a new set or for adding to
  // the picked set.
  ListBox14->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto glyph = [panel](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    return GlyphButton(name, hint, icon, panel);
  };
  BitBtn35 = glyph("BitBtn35", QStringLiteral("Новый набор из выбранных переменных"),
                   QStyle::SP_FileDialogNewFolder);
  BitBtn36 = glyph("BitBtn36", QStringLiteral("Добавить выбранные переменные в набор"),
                   QStyle::SP_ArrowDown);
  BitBtn37 = glyph("BitBtn37", QStringLiteral("Удалить набор"), QStyle::SP_TrashIcon);
  ListBox1 = Named<QListWidget>("ListBox1", panel);
  BitBtn34 =
      glyph("BitBtn34", QStringLiteral("Убрать кривую из набора"), QStyle::SP_DialogDiscardButton);
  ListBox15 = Named<QListWidget>("ListBox15", panel);

  ComboBoxUnits = Named<QComboBox>("ComboBoxUnits", panel);
  ComboBoxUnits->addItems(
      {QStringLiteral("СИ"), QStringLiteral("британские"), QStringLiteral("инженерные")});
  ComboBoxUnits->setToolTip(
      QStringLiteral("Единицы кривых: СИ, как в файле; британские (psia, °F, lbm/s …); "
                     "инженерные (bar, °C, t/h, MW …). Переменная со своим множителем или "
                     "слагаемым остаётся как есть"));
  auto* unitsRow = new QHBoxLayout;
  unitsRow->addWidget(new QLabel(QStringLiteral("Единицы:"), panel));
  unitsRow->addWidget(ComboBoxUnits, 1);

  BitBtnNewCurve = Named<QPushButton>("BitBtnNewCurve", QStringLiteral("Новая кривая…"), panel);
  BitBtnNewCurve->setToolTip(
      QStringLiteral("Столбец таблицы данных, вычисленный по её столбцам: ИМЯ = выражение"));

  layout->addWidget(Button10);
  layout->addLayout(unitsRow);
  layout->addWidget(ListBox14, 2);
  layout->addWidget(BitBtnNewCurve);
  auto* strip = new QHBoxLayout;
  strip->addWidget(BitBtn35);
  strip->addWidget(BitBtn36);
  strip->addWidget(BitBtn37);
  strip->addStretch(1);
  layout->addLayout(strip);
  layout->addWidget(ListBox1, 1);
  layout->addWidget(BitBtn34);
  layout->addWidget(ListBox15, 1);
  layout->addWidget(CreateRunPanel(panel), 1);

  connect(Button10, &QPushButton::clicked, this, services_.Command([this] { Button10Click(); }));
  connect(BitBtnNewCurve, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnNewCurveClick(); }));
  connect(ComboBoxUnits, &QComboBox::currentIndexChanged, this,
          services_.Command([this] { ComboBoxUnitsChange(); }));
  OnPick(ListBox14, services_.Command([this] { ListBox14Click(); }));
  OnPick(ListBox1, services_.Command([this] { ListBox1Click(); }));
  connect(BitBtn34, &QToolButton::clicked, this, services_.Command([this] { BitBtn34Click(); }));
  connect(BitBtn35, &QToolButton::clicked, this, services_.Command([this] { BitBtn35Click(); }));
  connect(BitBtn36, &QToolButton::clicked, this, services_.Command([this] { BitBtn36Click(); }));
  connect(BitBtn37, &QToolButton::clicked, this, services_.Command([this] { BitBtn37Click(); }));
  return panel;
}

QWidget* TPreviewPage::CreateChart() {
  // The page keeps copies of the chart's pointers under the old control names; the Series array
  // copies pointers, so both refer to the same series objects.
  Panel55 = new TPreviewChart(services_, this);
  Chart1 = Panel55->Chart1;
  Series = Panel55->Series;
  Label60 = Panel55->Label60;
  Label61 = Panel55->Label61;
  LabelRuns = Panel55->LabelRuns;
  axisX_ = Panel55->AxisX();
  axisY_ = Panel55->AxisY();
  connect(Panel55, &TPreviewChart::MouseMoved, this, [this](QPointF p) { Chart1MouseMove(p); });
  // The title is captured by value, because the command may run after the signal's argument is
  // gone.
  connect(Panel55, &TPreviewChart::SeriesClicked, this, [this](const QString& title) {
    services_.RunCommand([this, title] { Chart1ClickSeries(title); });
  });
  // Zooming shows the curves' detail in the new range.
  connect(Panel55, &TPreviewChart::RangeChanged, this, [this] { ShowReduced(); });
  connect(Panel55, &TPreviewChart::AutoScaleAsked, this,
          services_.Command([this] { AutoScale(); }));
  connect(Panel55, &TPreviewChart::SaveCurvesAsked, this,
          services_.Command([this] { SaveCurves(); }));
  return Panel55;
}

// Row r of this list is drawn as table column r + 1 (see DrawPickedVariable and
// SelectedVariables), so the request's items must come first and in their order.
void TPreviewPage::RefreshVariableList() {
  ListBox14->clear();
  for (const TQuerydata& item : doc_.Request.RequestItems) {
    AddVariableItem(ListBox14, item.DisplayText, item.Name);
  }
  // Columns of the table's own after the request's: the curves made by "Новая кривая…".
  const std::vector<std::string> names = DataTableColumnNames(doc_.DataTable);
  // The loop starts at the request's item count, so only names past the request's items are listed
  // as worked-out curves.
  for (size_t k = doc_.Request.RequestItems.size(); k < names.size(); ++k) {
    auto* item = new QListWidgetItem(ToQString(names[k]), ListBox14);
    item->setToolTip(QStringLiteral("вычисленная кривая"));
  }
}

// Clears every kind of drawn curve, so the next drawing starts from an empty chart; the legend
// stays hidden until ShowLegend decides again.
void TPreviewPage::ClearSeries() {
  for (QLineSeries* series : Series) {
    series->clear();
    series->setName(QString());
  }
  curves_.clear();
  columns_.clear();
  ClearRunCurves();
  ClearEnsembleBands();
  showingSet_ = false;
  Chart1->chart()->legend()->hide();
  axisY_->setTitleText(QString());
}

// columns_ holds 1-based table columns: column 2 gives request item 1. A column past the request's
// items is a worked-out column, named by its series title.
std::string TPreviewPage::VariableOf(size_t curve) const {
  const auto item = static_cast<size_t>(columns_[curve] - 1);
  return item < doc_.Request.RequestItems.size() ? doc_.Request.RequestItems[item].DisplayText
                                                 : ToStdString(Series[curve]->name());
}

void TPreviewPage::ShowLegend() {
  QLegend* legend = Chart1->chart()->legend();
  // In difference mode the table's own curves are not drawn, so their legend entries are hidden.
  const bool tableShown = !Differences();
  for (size_t s = 0; s < Series.size(); ++s) {
    for (QLegendMarker* marker : legend->markers(Series[s])) {
      marker->setVisible(tableShown && s < curves_.size());
    }
  }
  // One curve alone needs no legend; it appears for a set, or when runs or an ensemble share the
  // chart.
  legend->setVisible(!curves_.empty() &&
                     (showingSet_ || !runCurves_.empty() || !ensembleCurves_.empty()));
}

void TPreviewPage::ShowCurves() {
  // FitAxes comes last: its range includes the run curves and bands drawn just before, and it ends
  // by filling every series.
  DrawEnsembleBands();
  DrawRunCurves();
  ShowLegend();
  ShowAxisTitle();
  FitAxes();
}

TDisplayUnit TPreviewPage::ColumnUnit(int column) const {
  const auto item = static_cast<size_t>(column - 1);
  // A column outside the request's items gets the default unit: shown as the table holds it.
  if (column < 1 || item >= doc_.Request.RequestItems.size()) return {};
  return ItemDisplayUnit(doc_.Request.RequestItems[item], units_, &said_);
}

void TPreviewPage::ShowInPickedUnits() {
  // max(0, …) turns an empty combo's -1 into the first entry. DataTableChanged rereads the raw
  // columns, so a unit change never scales an already scaled curve.
  units_ = static_cast<TUnitSystem>(std::max(0, ComboBoxUnits->currentIndex()));
  DataTableChanged();
}

void TPreviewPage::ShowAxisTitle() {
  std::vector<TQuerydata> shown;
  for (const int column : columns_) {
    const auto item = static_cast<size_t>(column - 1);
    if (item < doc_.Request.RequestItems.size()) shown.push_back(doc_.Request.RequestItems[item]);
  }
  QString title = ToQString(ValueAxisTitle(shown, units_, false, &said_));
  // Capitalizes the title's first character.
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  axisY_->setTitleText(title);
}

bool TPreviewPage::DrawCurve(int column, const QString& title) {
  const TDataTable& table = doc_.DataTable;
  // False for a negative or missing column, or when all six series are in use; DrawPickedSet stops
  // on false.
  if (column < 0 || !HasColumn(table, static_cast<size_t>(column)) ||
      curves_.size() >= Series.size()) {
    return false;
  }
  // The curve is scaled before it is stored, so curves_ always holds display units.
  TCurve curve = ReadCurve(table, static_cast<size_t>(column));
  const TDisplayUnit unit = ColumnUnit(column);
  ScaleCurve(curve, unit.factor, unit.offset);
  // The series index is the curve count before the push, which keeps Series[i] paired with
  // curves_[i].
  Series[curves_.size()]->setName(title);
  const std::string error = curve.error;
  curves_.push_back(std::move(curve));
  columns_.push_back(column);
  // A partly read curve stays drawn, and the axes are fitted before throwing so its points are
  // visible.
  if (!error.empty()) {
    FitAxes();
    throw Error(error);  // the points read so far stay
  }
  return true;
}

void TPreviewPage::FitAxes() {
  TCurveRange range;
  // In difference mode the table's curves are not shown, so they must not widen the range.
  if (!Differences()) {
    for (const TCurve& curve : curves_) range.Include(curve);
  }
  for (const TRunCurve& drawn : runCurves_) range.Include(drawn.points);
  for (const TEnsembleCurve& drawn : ensembleCurves_) {
    range.Include(drawn.band.minimum);
    range.Include(drawn.band.maximum);
  }
  // The chart's FitAxes sends no RangeChanged, so ShowReduced is called here directly.
  Panel55->FitAxes(range);
  ShowReduced();
}

void TPreviewPage::ShowReduced() {
  const int width = Panel55->PlotWidth();
  const double from = axisX_->min(), to = axisX_->max();
  for (size_t s = 0; s < Series.size(); ++s) {
    // Series without a curve, or all series in difference mode, are emptied so no stale points
    // remain.
    if (s < curves_.size() && !Differences()) {
      ShowPoints(Series[s], curves_[s], from, to, width);
    } else {
      Series[s]->clear();
    }
  }
  for (const TRunCurve& drawn : runCurves_) ShowRunPoints(drawn, from, to, width);
  for (const TEnsembleCurve& drawn : ensembleCurves_) ShowEnsemblePoints(drawn, from, to, width);
}

void TPreviewPage::AutoScale() { FitAxes(); }

void TPreviewPage::DataTableChanged() {
  // The file is asked again only for another file or request, not at each refresh of a
  // followed one.
  if (saidFile_ != doc_.Files.PlotFileName || saidItems_ != doc_.Request.RequestItems) {
    // said_ is cached per file and request: it is rebuilt only when either differs from what it
    // was made for.
    saidFile_ = doc_.Files.PlotFileName;
    saidItems_ = doc_.Request.RequestItems;
    // Reset before the try, so a file that fails to open leaves no unit information from the
    // earlier file.
    said_ = {};
    try {
      if (!saidFile_.empty()) said_ = TFileVariables(*OpenResultFile(saidFile_), saidItems_);
    } catch (const Error&) {
      // A file gone since the fill: its values are shown as the table holds them.
    }
  }
  // With nothing drawn only the cache is updated.
  if (curves_.empty()) return;
  for (size_t s = 0; s < curves_.size(); ++s) {
    const auto column = static_cast<size_t>(columns_[s]);
    // A column gone from the table becomes an empty curve rather than being dropped, keeping
    // curves_, columns_ and Series aligned.
    curves_[s] = HasColumn(doc_.DataTable, column) ? ReadCurve(doc_.DataTable, column) : TCurve();
    const TDisplayUnit unit = ColumnUnit(columns_[s]);
    ScaleCurve(curves_[s], unit.factor, unit.offset);
  }
  ShowCurves();
}

void TPreviewPage::DrawPickedVariable() {
  ClearSeries();
  const int row = ListBox14->currentRow();
  // With no row picked the chart stays cleared.
  if (row < 0) return;
  DrawCurve(row + 1, ListBox14->item(row)->text());
  ShowCurves();
}

void TPreviewPage::DrawPickedSet() {
  ListBox15->clear();
  const int row = ListBox1->currentRow();
  // A row outside the document's sets leaves the member list and the chart as they were.
  if (row < 0 || static_cast<size_t>(row) >= doc_.CurveSets.size()) return;
  const TCurveSet& set = doc_.CurveSets[static_cast<size_t>(row)];
  for (const TLineItem& member : set.Members) ListBox15->addItem(ToQString(member.Title));
  ClearSeries();
  for (const TLineItem& member : set.Members) {
    // Drawing stops at the first column the table lacks or when the series run out; an error
    // thrown by DrawCurve skips showingSet_ and ShowCurves.
    if (!DrawCurve(member.Column, ToQString(member.Title))) break;
  }
  showingSet_ = true;  // the legend names the set's curves
  ShowCurves();
}

void TPreviewPage::RemoveMemberFromPickedSet() {
  const int set = ListBox1->currentRow();
  const int member = ListBox15->currentRow();
  if (set < 0 || member < 0 || static_cast<size_t>(set) >= doc_.CurveSets.size()) return;
  auto& members = doc_.CurveSets[static_cast<size_t>(set)].Members;
  if (static_cast<size_t>(member) >= members.size()) return;
  members.erase(members.begin() + member);
  // The list item is deleted as well as the member; DrawPickedSet then refills the member list
  // from the set.
  delete ListBox15->takeItem(member);
  DrawPickedSet();
}

std::vector<TLineItem> TPreviewPage::SelectedVariables() const {
  std::vector<TLineItem> curves;
  for (int i = 0; i < ListBox14->count(); ++i) {
    if (ListBox14->item(i)->isSelected())
      curves.push_back({i + 1, ToStdString(ListBox14->item(i)->text())});
  }
  return curves;
}

void TPreviewPage::ShowSets() {
  ListBox1->clear();
  for (const TCurveSet& set : doc_.CurveSets) ListBox1->addItem(ToQString(set.Name));
}

void TPreviewPage::NewSetOfPickedVariables() {
  const std::vector<TLineItem> curves = SelectedVariables();
  if (curves.empty()) return;
  // The set's number is one past the current count, so after three sets the new one gets 4.
  doc_.CurveSets.push_back(MakeCurveSet(doc_.CurveSets.size() + 1, curves));
  ShowSets();
  ListBox1->setCurrentRow(ListBox1->count() - 1);  // picking the new set shows it
}

void TPreviewPage::AddPickedVariablesToSet() {
  const int row = ListBox1->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= doc_.CurveSets.size()) return;
  AddToCurveSet(doc_.CurveSets[static_cast<size_t>(row)], SelectedVariables());
  DrawPickedSet();
}

void TPreviewPage::DeletePickedSet() {
  const int row = ListBox1->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= doc_.CurveSets.size()) return;
  // After deletion no set is picked, so the members list and the chart are cleared.
  doc_.CurveSets.erase(doc_.CurveSets.begin() + row);
  ShowSets();
  ListBox15->clear();
  ClearSeries();
  ShowCurves();
}

void TPreviewPage::ShowClickedCurveTitle(const QString& title) {
  services_.Dialogs().Message(title, QStringLiteral("Cool!!!"));
}

void TPreviewPage::Chart1MouseMove(QPointF position) {
  // The time and value labels are always updated; only the runs line depends on what is drawn.
  const double time = Panel55->ShowValuesAt(position).x();
  const char sep = LocaleDecimalSeparator();
  // Without runs or an ensemble, or with no curve drawn, there is nothing beside the table to
  // list.
  if ((doc_.Runs.empty() && ensembleCurves_.empty()) || curves_.empty()) {
    LabelRuns->clear();
    return;
  }
  // Every run's values at this time, the table's first, a value per curve drawn.
  const auto text = [&](double v) {
    return std::isnan(v) ? QStringLiteral("-") : ToQString(FormatReal(v, sep));
  };
  QStringList table;
  for (const TCurve& curve : curves_) table.append(text(ValueAt(curve, time)));
  QStringList parts = {QStringLiteral("таблица: ") + table.join(QStringLiteral(" / "))};
  // A run without a column for a curve shows "-" in its place.
  std::vector<QStringList> values(doc_.Runs.size(),
                                  QStringList(static_cast<qsizetype>(curves_.size()), text(NAN)));
  for (const TRunCurve& drawn : runCurves_) {
    // Each drawn run curve fills its own cell, found by its run and curve indices.
    values[drawn.run][static_cast<qsizetype>(drawn.curve)] =
        text(ValueAt(doc_.Runs[drawn.run].Columns[drawn.column], time));
  }
  for (size_t r = 0; r < doc_.Runs.size(); ++r) {
    parts.append(ToQString(doc_.Runs[r].Name) + QStringLiteral(": ") +
                 values[r].join(QStringLiteral(" / ")));
  }
  // An empty ensemble or accuracy read-out adds nothing, so no empty part joins the line.
  if (const QString spread = EnsembleReadout(time); !spread.isEmpty()) parts.append(spread);
  if (const QString accuracy = AccuracyReadout(); !accuracy.isEmpty()) parts.append(accuracy);
  LabelRuns->setText(parts.join(QStringLiteral("   ")));
}

void TPreviewPage::SaveCurves() {
  // With no curve drawn there is nothing to write, and the user is told.
  if (curves_.empty()) {
    services_.Dialogs().Message(QStringLiteral("Данных нетути!!!"), QStringLiteral("Ошибка"));
    return;
  }
  const QString path = services_.AskFileToSave(QStringLiteral("Сохраняем кривые (CSV)"),
                                               curvesFile_, QStringLiteral("curves.csv"));
  if (path.isEmpty()) return;
  std::vector<std::string> titles;
  // Titles come from the series in the order of curves_, so each CSV column gets the name shown in
  // the legend.
  for (size_t s = 0; s < curves_.size(); ++s) titles.push_back(ToStdString(Series[s]->name()));
  const TextLines lines = CurvesCsvLines(curves_, titles);
  WriteTextFile(ToStdString(path), lines);
}

}  // namespace telk
