/*
 * Draws one variable along the volumes of a schematic series at one moment, by height or by
 * length, and adds the data table's profile, remembered profiles, runs' profiles, a measured CSV
 * and the table profile's peak. Control flows from SchematicChanged to
 * ShowVariablesOfPickedSeries, then DrawProfileOfPickedVariable, then Prepare and ShowTime, and
 * ends in ShowProfile, which rebuilds every series. ShowProfile fills shown_, and HoverAt and
 * SaveCurves read it afterwards. While the page's own code sets combos or the slider, it holds
 * changing_ through TProgramChange, and the guarded signal handlers then do nothing.
 */
#include "ui/profilepage.h"

#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QSlider>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "document/document.h"
#include "paint/curvechart.h"
#include "paint/schematicpainter.h"
#include "preview/curve.h"
#include "shell/numbertext.h"
#include "shell/shortestreal.h"
#include "shell/textfile.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/previewchart.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// A point as its read-out names it: by its code, or an XTV channel by its name.
std::string PointName(const TProfilePoint& point) {
  // A point with no channel is named by its code; otherwise the channel is used without its first
  // character.
  return point.Channel.empty() ? point.Code : point.Channel.substr(1);
}

// The table's profile red; remembered ones in the colours after it; runs dashed.
const std::array<QColor, 8> kColours = {Qt::red,      Qt::blue,       Qt::darkGreen, Qt::magenta,
                                        Qt::darkCyan, Qt::darkYellow, Qt::black,     Qt::gray};

// The range with a margin of its own 3 % on each side, so that a point at an end (the peak's
// mark) shows whole.
void SetRange(QValueAxis* axis, double min, double max, bool margin = true) {
  // The negated test also catches a NaN end and an inverted pair, and both fall back to 0..1.
  if (!(min <= max)) min = 0, max = 1;
  if (min == max) {
    // A single value still gets a visible span: the pad is at least 0.5, or a millionth of the
    // value's size. For 10 the range is 9.5..10.5; for 2e6 it is 1999998..2000002.
    const double pad = std::max(0.5, std::abs(min) * 1e-6);
    min -= pad;
    max += pad;
  } else if (margin) {
    // Example: 0..100 becomes -3..103.
    const double pad = (max - min) * 0.03;
    min -= pad;
    max += pad;
  }
  ApplyAxisScale(axis, GivenAxis(min, max, false));
}

// A time as short as it can be told: a record's single-precision time by its shortest text.
std::string TimeText(double t) {
  // Times stored as floats are shown by their shortest single-precision text. A float 0.1 read as
  // the double 0.100000001490116 is shown as "0.1". Other times use the exact form. Either way the
  // point is then swapped for the locale's separator.
  std::string text = static_cast<float>(t) == t ? ShortestSingleText(t) : FormatRealExact(t, '.');
  const char sep = LocaleDecimalSeparator();
  std::replace(text.begin(), text.end(), '.', sep);
  return text;
}

}  // namespace

// The chart's y axis is labelled by LabelValueAxis, and the view's MouseMoved signal drives the
// read-out in HoverAt.
TProfilePage::TProfilePage(TPageServices& services)
    : services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("TabSheetProfiles"));
  auto* chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->show();
  axisX_ = new QValueAxis;
  axisY_ = new QValueAxis;
  for (QValueAxis* axis : {axisX_, axisY_}) axis->setTickType(QValueAxis::TicksDynamic);
  chart->addAxis(axisX_, Qt::AlignBottom);
  chart->addAxis(axisY_, Qt::AlignLeft);
  LabelValueAxis(chart, axisY_, true);
  ChartProfile = Named<TPreviewChartView>("ChartProfile", chart, this);
  // Without mouse tracking, Qt sends move events only while a button is held, so the read-out
  // would not follow a free pointer.
  ChartProfile->setMouseTracking(true);
  ChartProfile->setRenderHint(QPainter::Antialiasing);
  LabelProfileReadout = Named<QLabel>("LabelProfileReadout", this);
  LabelProfilePeak = Named<QLabel>("LabelProfilePeak", this);
  LabelProfileMissing = Named<QLabel>("LabelProfileMissing", this);
  // The list of missing volumes can be long, so it wraps rather than widening the page.
  LabelProfileMissing->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(CreateControls());
  layout->addWidget(ChartProfile, 1);
  layout->addWidget(LabelProfileReadout);
  layout->addWidget(LabelProfilePeak);
  layout->addWidget(LabelProfileMissing);
  connect(ChartProfile, &TPreviewChartView::MouseMoved, this,
          [this](QPointF pixel) { HoverAt(pixel); });
}

QWidget* TProfilePage::CreateControls() {
  auto* panel = Named<QWidget>("PanelProfileControls", this);
  ComboBoxProfileSeries = Named<QComboBox>("ComboBoxProfileSeries", panel);
  ComboBoxProfileSeries->setMinimumContentsLength(16);
  ComboBoxProfileSeries->setToolTip(QStringLiteral("Серия схемы"));
  ComboBoxProfileParam = Named<QComboBox>("ComboBoxProfileParam", panel);
  ComboBoxProfileParam->setMinimumContentsLength(8);
  ComboBoxProfileParam->setToolTip(QStringLiteral("Переменная"));
  ComboBoxProfileAxis = Named<QComboBox>("ComboBoxProfileAxis", panel);
  ComboBoxProfileAxis->addItems({QStringLiteral("по высоте"), QStringLiteral("по длине")});
  TrackBarProfileTime = Named<QSlider>("TrackBarProfileTime", Qt::Horizontal, panel);
  TrackBarProfileTime->setToolTip(QStringLiteral("Время: записи таблицы данных"));
  EditProfileTime = Named<QLineEdit>("EditProfileTime", panel);
  EditProfileTime->setMaximumWidth(110);
  EditProfileTime->setToolTip(QStringLiteral("Время, с (Enter - показать)"));
  CheckBoxProfileAnimation =
      Named<QCheckBox>("CheckBoxProfileAnimation", QStringLiteral("С анимацией"), panel);
  CheckBoxProfileAnimation->setToolTip(QStringLiteral("Профиль идёт за временем анимации"));
  BitBtnProfileRemember =
      Named<QPushButton>("BitBtnProfileRemember", QStringLiteral("Запомнить"), panel);
  BitBtnProfileRemember->setToolTip(QStringLiteral("Оставить этот профиль на графике"));
  BitBtnProfileForget = Named<QPushButton>("BitBtnProfileForget", QStringLiteral("Забыть"), panel);
  BitBtnProfileForget->setToolTip(QStringLiteral("Убрать запомненные профили"));
  BitBtnProfileMeasurements =
      Named<QPushButton>("BitBtnProfileMeasurements", QStringLiteral("Измерения..."), panel);
  BitBtnProfileMeasurements->setToolTip(
      QStringLiteral("CSV: высота, значение (или значения в моменты из заголовка)"));
  BitBtnProfileSaveImage =
      Named<QPushButton>("BitBtnProfileSaveImage", QStringLiteral("Сохранить рисунок"), panel);
  BitBtnProfileSaveCurves =
      Named<QPushButton>("BitBtnProfileSaveCurves", QStringLiteral("Сохранить кривые"), panel);
  CheckBoxProfileAutoScale =
      Named<QCheckBox>("CheckBoxProfileAutoScale", QStringLiteral("Автомасштаб"), panel);
  // Automatic scaling starts on, which is why the two range edits below start disabled;
  // ScaleChanged enables them when it is unchecked.
  CheckBoxProfileAutoScale->setChecked(true);
  EditProfileMin = Named<QLineEdit>("EditProfileMin", panel);
  EditProfileMax = Named<QLineEdit>("EditProfileMax", panel);
  for (QLineEdit* edit : {EditProfileMin, EditProfileMax}) {
    edit->setMaximumWidth(90);
    edit->setEnabled(false);
  }
  EditProfileMin->setToolTip(QStringLiteral("Наименьшее значение шкалы (Enter)"));
  EditProfileMax->setToolTip(QStringLiteral("Наибольшее значение шкалы (Enter)"));

  auto* rows = new QVBoxLayout(panel);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* first = new QHBoxLayout;
  first->addWidget(new QLabel(QStringLiteral("Серия"), panel));
  first->addWidget(ComboBoxProfileSeries);
  first->addWidget(new QLabel(QStringLiteral("Переменная"), panel));
  first->addWidget(ComboBoxProfileParam);
  first->addWidget(ComboBoxProfileAxis);
  first->addWidget(CheckBoxProfileAutoScale);
  first->addWidget(EditProfileMin);
  first->addWidget(EditProfileMax);
  first->addStretch(1);
  auto* second = new QHBoxLayout;
  second->addWidget(new QLabel(QStringLiteral("Время"), panel));
  second->addWidget(TrackBarProfileTime, 1);
  second->addWidget(EditProfileTime);
  second->addWidget(CheckBoxProfileAnimation);
  second->addWidget(BitBtnProfileRemember);
  second->addWidget(BitBtnProfileForget);
  second->addWidget(BitBtnProfileMeasurements);
  second->addWidget(BitBtnProfileSaveImage);
  second->addWidget(BitBtnProfileSaveCurves);
  rows->addLayout(first);
  rows->addLayout(second);

  // Wraps a command so that it runs only when changing_ is clear. Without this, clear(), addItem()
  // and setCurrentIndex() called by the page itself would fire currentIndexChanged and redraw in
  // the middle of a fill.
  const auto unlessProgram = [this](std::function<void()> command) {
    return [this, command] {
      if (!changing_) services_.RunCommand(command);
    };
  };
  connect(ComboBoxProfileSeries, &QComboBox::currentIndexChanged, this,
          unlessProgram([this] { ShowVariablesOfPickedSeries(); }));
  connect(ComboBoxProfileParam, &QComboBox::currentIndexChanged, this,
          unlessProgram([this] { DrawProfileOfPickedVariable(); }));
  connect(ComboBoxProfileAxis, &QComboBox::currentIndexChanged, this,
          unlessProgram([this] { ShowProfile(); }));
  // The slider has its own lambda because the command must capture the new position.
  connect(TrackBarProfileTime, &QSlider::valueChanged, this, [this](int position) {
    if (!changing_) services_.RunCommand([this, position] { TrackBarProfileTimeChange(position); });
  });
  // Enter in an edit and button clicks go straight through services_.Command; the page's code
  // raises neither.
  connect(EditProfileTime, &QLineEdit::returnPressed, this,
          services_.Command([this] { EditProfileTimeEnter(); }));
  connect(BitBtnProfileRemember, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnProfileRememberClick(); }));
  connect(BitBtnProfileForget, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnProfileForgetClick(); }));
  connect(BitBtnProfileMeasurements, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnProfileMeasurementsClick(); }));
  connect(BitBtnProfileSaveImage, &QPushButton::clicked, this,
          services_.Command([this] { SaveChartImage(); }));
  connect(BitBtnProfileSaveCurves, &QPushButton::clicked, this,
          services_.Command([this] { SaveCurves(); }));
  connect(CheckBoxProfileAutoScale, &QCheckBox::toggled, this,
          unlessProgram([this] { ScaleChanged(); }));
  for (QLineEdit* edit : {EditProfileMin, EditProfileMax}) {
    connect(edit, &QLineEdit::returnPressed, this, services_.Command([this] { ScaleChanged(); }));
  }
  return panel;
}

// The series list is rebuilt on every show, because it may have changed while the page was hidden.
void TProfilePage::showEvent(QShowEvent*) {
  // The builder windows change series without telling the pages: the list is made anew.
  services_.RunCommand([this] { SchematicChanged(); });
}

void TProfilePage::SchematicChanged() {
  // A hidden page skips the work; showEvent repeats it later.
  if (!isVisible()) return;  // made anew when shown
  // Keeps changing_ set for this scope, so the combo's signals stay silent.
  // ShowVariablesOfPickedSeries is then called once, explicitly, at the end.
  TProgramChange change(changing_);
  const QString current = ComboBoxProfileSeries->currentText();
  ComboBoxProfileSeries->clear();
  for (const auto& series : doc_.Schematic.Series) {
    ComboBoxProfileSeries->addItem(ToQString(series->Name));
  }
  // The series picked on the events page since, else the one shown before, else the longest.
  int shown = ComboBoxProfileSeries->findText(current);
  // Order of choice: a series picked while the page was hidden (if still in range), then the
  // previously shown name, then the longest series. With three series, a stored pick of 5 is
  // ignored.
  if (pickedSeries_ >= 0 && static_cast<size_t>(pickedSeries_) < doc_.Schematic.Series.size()) {
    shown = pickedSeries_;
  } else if (shown < 0) {
    shown = static_cast<int>(LongestSeries(doc_.Schematic.Series));
  }
  // Reset so that a stored pick is applied only once.
  pickedSeries_ = -1;
  ComboBoxProfileSeries->setCurrentIndex(shown);
  ShowVariablesOfPickedSeries();
}

// When the page is visible, the combo's change goes through the unguarded signal and so reaches
// ShowVariablesOfPickedSeries.
void TProfilePage::SeriesPicked(int series) {
  if (!isVisible()) {
    pickedSeries_ = series;  // shown when the page is
    return;
  }
  // An index beyond the combo's items is ignored.
  if (series < 0 || series >= ComboBoxProfileSeries->count()) return;
  ComboBoxProfileSeries->setCurrentIndex(series);  // tells the page as the user's choice does
}

// A new data table can change the columns and times, so the whole chain from the series list is
// rerun.
void TProfilePage::DataTableChanged() { SchematicChanged(); }

const TSeries* TProfilePage::CurrentSeries() const {
  const int index = ComboBoxProfileSeries->currentIndex();
  // An empty combo gives index -1, and so no series.
  if (index < 0 || index >= doc_.Schematic.Count()) return nullptr;
  return doc_.Schematic.Series[static_cast<size_t>(index)].get();
}

void TProfilePage::ShowVariablesOfPickedSeries() {
  TProgramChange change(changing_);
  // A measured profile belongs to one channel, so it is dropped when the series changes.
  measured_.reset();  // measured along another channel
  const TSeries* series = CurrentSeries();
  // The series' own variable first, then every other name of the data table.
  ComboBoxProfileParam->clear();
  if (series != nullptr) ComboBoxProfileParam->addItem(ToQString(series->Parameter));
  std::set<std::string> names;
  const TTableRows& header = doc_.DataTable.Header();
  if (!header.empty()) {
    // Column 0 is skipped, since it holds the times (Values(0) elsewhere). The std::set sorts the
    // names and drops repeats.
    for (size_t c = 1; c < header[0].size(); ++c) {
      if (!header[0][c].empty() && (series == nullptr || header[0][c] != series->Parameter)) {
        names.insert(header[0][c]);
      }
    }
  }
  for (const std::string& name : names) ComboBoxProfileParam->addItem(ToQString(name));
  // When a series exists, index 0 is its own variable.
  ComboBoxProfileParam->setCurrentIndex(0);
  if (series != nullptr) {
    // This is set under changing_, so it does not redraw by itself; the call below draws once.
    ComboBoxProfileAxis->setCurrentIndex(DefaultAxis(*series) == TProfileAxis::Height ? 0 : 1);
  }
  DrawProfileOfPickedVariable();
}

void TProfilePage::DrawProfileOfPickedVariable() {
  Prepare();
  const std::span<const float> times = doc_.DataTable.Values(0);
  // A time outside the new table's records is replaced by the first record's time. With times
  // 0..100, a time_ of 250 becomes 0.
  if (!times.empty() && !BracketTime(times, time_)) time_ = times.front();
  ShowTime();
}

// Collects the series' points, its variable and, for each point, the data-table column, aligned by
// index with points_. Points without a column are listed, not drawn.
void TProfilePage::Prepare() {
  const TSeries* series = CurrentSeries();
  points_ = series != nullptr ? ProfilePoints(*series) : std::vector<TProfilePoint>{};
  parameter_ = ToStdString(ComboBoxProfileParam->currentText());
  columns_ = ProfileColumns(doc_.DataTable.Header(), parameter_, points_);
  // A volume without a column is named once, here, and not drawn.
  QStringList missing;
  for (size_t k = 0; k < points_.size(); ++k) {
    if (!columns_[k]) {
      // A missing volume is named by the variable, the channel and the code.
      missing.append(ToQString(parameter_ + points_[k].Channel + " " + points_[k].Code));
    }
  }
  LabelProfileMissing->setText(missing.isEmpty() ? QString()
                                                 : QStringLiteral("Нет в таблице данных: ") +
                                                       missing.join(QStringLiteral(", ")));
}

void TProfilePage::TrackBarProfileTimeChange(int position) {
  const std::span<const float> times = doc_.DataTable.Values(0);
  // Positions beyond the table's records are ignored.
  if (position < 0 || static_cast<size_t>(position) >= times.size()) return;
  time_ = times[static_cast<size_t>(position)];
  ShowTime();
}

void TProfilePage::EditProfileTimeEnter() {
  const auto t = services_.ParseNumberOrComplain(EditProfileTime);
  if (!t) return;
  const std::span<const float> times = doc_.DataTable.Values(0);
  // A typed time outside the records is refused, and time_ keeps its previous value.
  if (!BracketTime(times, *t)) {
    services_.Dialogs().Message(QStringLiteral("Время вне данных таблицы"),
                                QStringLiteral("Ошибка"));
    return;
  }
  time_ = *t;
  ShowTime();
}

// This only follows the animation when the box is checked. Times outside the records are ignored.
// On a hidden page the time is kept and drawn through the chain that showEvent starts.
void TProfilePage::AnimationTimeShown(double t) {
  if (!CheckBoxProfileAnimation->isChecked()) return;
  const auto bracket = BracketTime(doc_.DataTable.Values(0), t);
  if (!bracket) return;
  time_ = t;  // shown now, or when the page is shown
  if (isVisible()) ShowTime();
}

void TProfilePage::ShowTime() {
  const std::span<const float> times = doc_.DataTable.Values(0);
  {
    // changing_ is held only around the slider. Otherwise valueChanged would call
    // TrackBarProfileTimeChange and snap a time lying between records onto a record.
    TProgramChange change(changing_);
    // With no records the range is 0..0.
    TrackBarProfileTime->setRange(0, std::max(0, static_cast<int>(times.size()) - 1));
    // The slider at the record nearest the time.
    if (const auto bracket = BracketTime(times, time_)) {
      // Rounds to the nearer record: with before = 3, a weight of 0.5 or 0.7 picks 4 and a weight
      // of 0.3 picks 3.
      TrackBarProfileTime->setValue(
          static_cast<int>(bracket->before + (bracket->weight >= 0.5 ? 1 : 0)));
    }
  }
  EditProfileTime->setText(ToQString(TimeText(time_)));
  ShowProfile();
}

bool TProfilePage::ByHeight() const { return ComboBoxProfileAxis->currentIndex() == 0; }

// One position per point, in the order of points_ and columns_, which ShowProfile and HoverAt
// index alike.
std::vector<double> TProfilePage::Positions() const {
  std::vector<double> positions;
  for (const TProfilePoint& point : points_) {
    positions.push_back(ByHeight() ? point.Elevation : point.Distance);
  }
  return positions;
}

std::string TProfilePage::TimeTitle(double t) const { return parameter_ + " t=" + TimeText(t); }

// Every call starts from an empty chart; removeAllSeries also deletes the old series. They are
// re-added in this order: remembered profiles, runs, the table's profile, measurements, peak.
// Later series draw on top.
void TProfilePage::ShowProfile() {
  QChart* chart = ChartProfile->chart();
  chart->removeAllSeries();
  shown_.clear();
  LabelProfileReadout->clear();
  const std::vector<double> positions = Positions();
  // These start infinite so the first finite value sets both. If no value is finite, they stay
  // infinite.
  double low = INFINITY, high = -INFINITY;
  const auto add = [&](QXYSeries* series, const std::vector<double>& x,
                       const std::vector<double>& values) {
    QList<QPointF> list;
    for (size_t k = 0; k < values.size() && k < x.size(); ++k) {
      // Non-finite values are left out of both the line and the range.
      if (!std::isfinite(values[k])) continue;  // a volume without a value: not drawn
      list.append(QPointF(x[k], values[k]));
      low = std::min(low, values[k]);
      high = std::max(high, values[k]);
    }
    series->replace(list);
    chart->addSeries(series);
    series->attachAxis(axisX_);
    series->attachAxis(axisY_);
  };
  const auto line = [&](const std::string& title, const std::vector<double>& values, QPen pen) {
    auto* series = new QLineSeries;
    series->setName(ToQString(title));
    series->setPen(pen);
    // Point markers are shown only on profiles of fewer than 60 values.
    series->setPointsVisible(values.size() < 60);
    add(series, positions, values);
    // shown_ keeps each line's title and full values, NaNs included, in drawing order. The scatter
    // marks are not kept here.
    shown_.push_back({title, values});
  };
  for (size_t r = 0; r < remembered_.size(); ++r) {
    // Remembered profiles cycle through colours 1..7 and never take the table's red: r = 0 is
    // blue, r = 6 is gray, and r = 7 is blue again.
    line(remembered_[r].title, remembered_[r].values,
         QPen(kColours[1 + r % (kColours.size() - 1)], 2));
  }
  std::vector<double> current;
  // If the table has no profile at this time, current stays empty: no red line and no peak.
  if (auto values = ProfileAt(doc_.DataTable, columns_, time_)) current = std::move(*values);
  // Runs are drawn in the table's red and told apart by line styles that cycle through kRunStyles.
  for (size_t r = 0; r < doc_.Runs.size() && !points_.empty(); ++r) {
    QPen pen(kColours[0], 2);
    pen.setStyle(kRunStyles[r % kRunStyles.size()]);
    line(doc_.Runs[r].Name, RunProfileAt(doc_.Runs[r], parameter_, points_, time_), pen);
  }
  // The table's profile is added after the runs, so it lies over them.
  if (!current.empty()) line(TimeTitle(time_), current, QPen(kColours[0], 2));
  if (measured_ && !measured_->positions.empty()) {
    auto* markers = new QScatterSeries;
    markers->setObjectName(QStringLiteral("SeriesProfileMeasured"));
    // The measurement column chosen for this time; the legend shows that column's time when it has
    // one.
    const size_t column = MeasuredColumnAt(*measured_, time_);
    const auto& at = measured_->times[column];
    markers->setName(ToQString(measuredName_ + (at ? " t=" + TimeText(*at) : "")));
    markers->setMarkerSize(8);
    add(markers, measured_->positions, measured_->values[column]);
  }
  // The peak of the table's profile, marked with its value and place.
  LabelProfilePeak->clear();
  // peak->point indexes points_ and positions, as the profile's values do.
  if (const auto peak = ProfilePeak(current)) {
    auto* mark = new QScatterSeries;
    mark->setObjectName(QStringLiteral("SeriesProfilePeak"));
    mark->setName(QStringLiteral("максимум"));
    mark->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    mark->setColor(Qt::black);
    mark->setMarkerSize(10);
    add(mark, {positions[peak->point]}, {peak->value});
    const char sep = LocaleDecimalSeparator();
    LabelProfilePeak->setText(ToQString(
        "Максимум " + FormatReal(peak->value, sep) + " при " + (ByHeight() ? "высоте " : "длине ") +
        FormatReal(positions[peak->point], sep) + " м (" + PointName(points_[peak->point]) + ")"));
  }
  axisX_->setTitleText(ByHeight() ? QStringLiteral("Высота, м") : QStringLiteral("Длина, м"));
  axisY_->setTitleText(ToQString(parameter_));
  // On an empty list both iterators are end(), so they are only dereferenced when positions is not
  // empty.
  const auto [left, right] = std::minmax_element(positions.begin(), positions.end());
  if (!positions.empty()) SetRange(axisX_, *left, *right);
  // Automatic scaling: the edits receive the fitted range to six significant digits; 1234567 shows
  // as 1.23457e+06.
  if (CheckBoxProfileAutoScale->isChecked()) {
    // The values' axis ends on round ticks with a margin, so that every curve stands inside.
    ApplyAxisScale(axisY_, FittedAxis(low, high, false));
    // The automatic range, to six digits, as the start of a range of the user's own.
    const QChar sep = QLatin1Char(LocaleDecimalSeparator());
    EditProfileMin->setText(QString::number(axisY_->min(), 'g', 6).replace(QLatin1Char('.'), sep));
    EditProfileMax->setText(QString::number(axisY_->max(), 'g', 6).replace(QLatin1Char('.'), sep));
  } else {
    // ScaleChanged calls back into ShowProfile only when scaling is automatic, and this branch
    // runs only when it is not, so there is no loop.
    ScaleChanged();
  }
}

// Applies the user's range from the two edits, or redraws with automatic scaling when the box is
// checked.
void TProfilePage::ScaleChanged() {
  const bool automatic = CheckBoxProfileAutoScale->isChecked();
  EditProfileMin->setEnabled(!automatic);
  EditProfileMax->setEnabled(!automatic);
  if (automatic) {
    ShowProfile();
    return;
  }
  const auto min = services_.ParseNumberOrComplain(EditProfileMin);
  if (!min) return;
  const auto max = services_.ParseNumberOrComplain(EditProfileMax);
  if (!max) return;
  // The negated test also rejects equal ends and NaN.
  if (!(*min < *max)) {
    services_.Dialogs().Message(
        QStringLiteral("Наименьшее значение шкалы должно быть меньше наибольшего"),
        QStringLiteral("Ошибка"));
    return;
  }
  // No margin is added, so the axis starts from exactly the typed range.
  SetRange(axisY_, *min, *max, false);
}

// Stores a copy of the table's profile at the current time under its title; it stays on the chart
// until forgotten.
void TProfilePage::RememberProfile() {
  std::vector<double> current;
  if (auto values = ProfileAt(doc_.DataTable, columns_, time_)) current = std::move(*values);
  if (current.empty()) {
    services_.Dialogs().Message(QStringLiteral("Данных нетути!!!"), QStringLiteral("Ошибка"));
    return;
  }
  remembered_.push_back({TimeTitle(time_), std::move(current)});
  ShowProfile();
}

void TProfilePage::ForgetRememberedProfiles() {
  remembered_.clear();
  ShowProfile();
}

void TProfilePage::OpenMeasuredProfile() {
  const QString path =
      services_.Dialogs().OpenFileName(QStringLiteral("Измерения вдоль канала (CSV)"),
                                       services_.ProposedFile(measuredFile_, "measured.csv"));
  if (path.isEmpty()) return;
  measuredFile_ = path;
  // Replaces any earlier measurements; choosing another series drops them.
  measured_ = ReadMeasuredProfile(ReadTextFile(ToStdString(path)));
  measuredName_ = std::filesystem::path(ToStdString(path)).filename().string();
  ShowProfile();
}

void TProfilePage::SaveChartImage() {
  const QString path = services_.AskFileToSave(
      QStringLiteral("Сохраняем рисунок (PNG, SVG или PDF)"), imageFile_, "profile.png");
  if (path.isEmpty()) return;
  SaveChartPicture(*ChartProfile, ToStdString(path));
}

void TProfilePage::SaveCurves() {
  // Nothing has been drawn yet, so there is nothing to write.
  if (shown_.empty()) {
    services_.Dialogs().Message(QStringLiteral("Данных нетути!!!"), QStringLiteral("Ошибка"));
    return;
  }
  const QString path =
      services_.AskFileToSave(QStringLiteral("Сохраняем кривые (CSV)"), curvesFile_, "profile.csv");
  if (path.isEmpty()) return;
  std::vector<std::string> titles;
  std::vector<std::vector<double>> curves;
  for (const TShownCurve& curve : shown_) {
    titles.push_back(curve.title);
    curves.push_back(curve.values);
  }
  // Columns follow shown_: the position, then each line in drawing order.
  WriteTextFile(ToStdString(path),
                ProfileCsvLines(ByHeight() ? "высота" : "длина", Positions(), titles, curves));
}

// Finds the point nearest the pointer along the x axis and lists every shown line's value there.
// Ties keep the earlier point: with positions 0, 10 and 20, x = 5 picks 0 and x = 6 picks 10.
void TProfilePage::HoverAt(QPointF pixel) {
  const std::vector<double> positions = Positions();
  if (positions.empty() || shown_.empty() || !ChartProfile->chart()->plotArea().contains(pixel)) {
    LabelProfileReadout->clear();
    return;
  }
  const double x = ChartProfile->chart()->mapToValue(pixel).x();
  size_t nearest = 0;
  for (size_t k = 1; k < positions.size(); ++k) {
    if (std::abs(positions[k] - x) < std::abs(positions[nearest] - x)) nearest = k;
  }
  const char sep = LocaleDecimalSeparator();
  std::string text = (ByHeight() ? "Высота " : "Длина ") + FormatReal(positions[nearest], sep) +
                     " м (" + PointName(points_[nearest]) + ")";
  for (const TShownCurve& curve : shown_) {
    // A line shorter than the point list, or with no value at that point, is left out of the
    // read-out.
    if (nearest >= curve.values.size() || std::isnan(curve.values[nearest])) continue;
    text += ";  " + curve.title + ": " + FormatReal(curve.values[nearest], sep);
  }
  LabelProfileReadout->setText(ToQString(text));
}

}  // namespace telk
