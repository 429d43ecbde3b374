#pragma once

#include <QWidget>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "preview/curve.h"
#include "preview/curvesets.h"
#include "preview/ensembleband.h"
#include "preview/runs.h"
#include "ui/previewchart.h"
#include "units/unitsystem.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QAreaSeries;
class QLineSeries;
class QListWidget;
class QPushButton;
class QToolButton;
class QValueAxis;

namespace telk {

class TPageServices;
struct TDocument;

// The page "Предварительный просмотр": time histories of the data table as line charts.
class TPreviewPage final : public QWidget {
  Q_OBJECT
 public:
  explicit TPreviewPage(TPageServices& services);

  void RefreshVariableList();
  void DrawPickedVariable();
  void DrawPickedSet();
  void RemoveMemberFromPickedSet();
  void NewSetOfPickedVariables();  // a new set of the variables selected in ListBox14
  void AddPickedVariablesToSet();
  void DeletePickedSet();
  void ShowClickedCurveTitle(const QString& title);
  void AddRun();  // read another calculation or measurements beside the table
  void DeletePickedRun();
  void ReadEnsemble();        // read many runs at once and draw their spread
  void AddWorkedOutColumn();  // a column of the data table worked out from its columns
  void ShowInPickedUnits();   // show the curves in another unit system

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void Button10Click() { RefreshVariableList(); }        // "Обновить перечень"
  void ListBox14Click() { DrawPickedVariable(); }        // перечень переменных
  void ListBox1Click() { DrawPickedSet(); }              // перечень наборов
  void BitBtn34Click() { RemoveMemberFromPickedSet(); }  // "Убрать кривую из набора"
  void BitBtn35Click() { NewSetOfPickedVariables(); }  // "Новый набор из выбранных переменных"
  void BitBtn36Click() { AddPickedVariablesToSet(); }  // "Добавить выбранные переменные в набор"
  void BitBtn37Click() { DeletePickedSet(); }  // "Удалить набор"
  void Chart1ClickSeries(const QString& title) {
    ShowClickedCurveTitle(title);
  }                                       // щелчок по кривой
  void BitBtnRunAddClick() { AddRun(); }  // "Добавить расчёт или эксперимент"
  void BitBtnRunDeleteClick() { DeletePickedRun(); }    // "Убрать"
  void BitBtnEnsembleClick() { ReadEnsemble(); }        // "Ансамбль…"
  void BitBtnNewCurveClick() { AddWorkedOutColumn(); }  // "Новая кривая…"
  void ComboBoxUnitsChange() { ShowInPickedUnits(); }   // "СИ" / …
  void Chart1MouseMove(QPointF position);
  void AutoScale();   // back to axes that fit the curves
  void SaveCurves();  // the shown curves as CSV
  // The data table grew or was read anew: the curves drawn are read again and the axes fit.
  void DataTableChanged();

  QPushButton* Button10 = nullptr;
  QListWidget* ListBox14 = nullptr;
  QToolButton* BitBtn35 = nullptr;
  QToolButton* BitBtn36 = nullptr;
  QToolButton* BitBtn37 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QToolButton* BitBtn34 = nullptr;
  QListWidget* ListBox15 = nullptr;
  // The chart half, and its parts by the names users' scripts and tests know.
  TPreviewChart* Panel55 = nullptr;
  TPreviewChartView* Chart1 = nullptr;
  std::array<QLineSeries*, 6> Series{};
  QLabel* Label60 = nullptr;
  QLabel* Label61 = nullptr;
  QListWidget* ListBoxRuns = nullptr;
  QToolButton* BitBtnRunAdd = nullptr;
  QToolButton* BitBtnRunDelete = nullptr;
  QToolButton* BitBtnEnsemble = nullptr;
  QPushButton* BitBtnNewCurve = nullptr;
  QComboBox* ComboBoxUnits = nullptr;  // "СИ", "британские", "инженерные"
  QCheckBox* CheckBoxDifference = nullptr;
  QLabel* LabelRuns = nullptr;  // every run's values at the mouse's time

  // A curve of a run drawn beside a curve of the table.
  struct TRunCurve {
    size_t curve;   // the table's curve it belongs to
    size_t run;     // in the document's runs
    size_t column;  // of the run
    TCurve points;  // as drawn: the run's values, or the run minus the table
    QLineSeries* series;
    // Where the run has many more points than the chart has pixel columns: the band of each
    // column's values, with `series` through its middles.
    QAreaSeries* band = nullptr;
  };
  const std::vector<TRunCurve>& RunCurves() const { return runCurves_; }

  // The ensemble's spread of a variable drawn for a curve of the table: the band from the
  // least to the largest value of the runs, the percentiles as lines.
  struct TEnsembleCurve {
    size_t curve;
    TEnsembleBand band;
    QAreaSeries* area;
    std::vector<QLineSeries*> lines;  // per percentile
  };
  const std::vector<TEnsembleCurve>& EnsembleCurves() const { return ensembleCurves_; }

  // The curves drawn now, in full (the chart holds them reduced to its width).
  const std::vector<TCurve>& Curves() const { return curves_; }

 signals:
  // A data table with a new column ("Новая кривая…"), for the document to take.
  void DataTableMade(const TDataTable& table);

 private:
  QWidget* CreateListPanel();
  QWidget* CreateChart();
  QWidget* CreateRunPanel(QWidget* parent);
  void ClearSeries();
  void ClearRunCurves();
  // Draws the runs beside the table's curves, the legend, and fits the axes.
  void ShowCurves();
  void DrawRunCurves();
  void ShowLegend();
  void ShowRuns();
  void DrawEnsembleBands();
  void ClearEnsembleBands();
  static void ShowEnsemblePoints(const TEnsembleCurve& drawn, double from, double to, int width);
  // The ensemble's spread at the time, per curve, for the read-out; empty without one.
  QString EnsembleReadout(double time) const;
  // Each measurement's accuracy over the chart's visible time, per curve: its AA and WF
  // against the table's curve; empty without a measurement. Worked out again only when the
  // range or the curves change.
  QString AccuracyReadout() const;
  // The variable ("name code") of a curve of the table.
  std::string VariableOf(size_t curve) const;
  // The run's column for the variable; asks the user for a CSV whose header does not name it.
  std::optional<size_t> ColumnOfRun(TRun& run, const std::string& variable);
  bool Differences() const;
  // Adds the column's curve to the next series; false when the table has no such column.
  bool DrawCurve(int column, const QString& title);
  // The value axis titled with the shown variables' quantity and unit.
  void ShowAxisTitle();
  // The unit a column of the table is shown in (none for a column of the table's own).
  TDisplayUnit ColumnUnit(int column) const;
  // Hands the series the points of the curves reduced to the visible range.
  void ShowReduced();
  static void ShowRunPoints(const TRunCurve& drawn, double from, double to, int width);
  void FitAxes();
  std::vector<TLineItem> SelectedVariables() const;
  void ShowSets();
  // Asks where to save, proposing the file of this kind saved last (remembered in `last`)

  TPageServices& services_;
  TDocument& doc_;
  std::vector<TCurve> curves_;
  std::vector<int> columns_;
  std::vector<TRunCurve> runCurves_;
  mutable QString accuracyText_;                               // the last AccuracyReadout
  mutable std::pair<double, double> accuracyRange_{NAN, NAN};  // the range it was made for
  std::vector<TEnsembleCurve> ensembleCurves_;
  QString ensembleFile_;     // the ensemble's first run or list chosen last in this run
  bool showingSet_ = false;  // a curve set is drawn: the legend names its curves
  QString runFile_;          // the run added last in this run of the program
  QValueAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  TUnitSystem units_ = TUnitSystem::Si;
  TFileVariables said_;   // what the calculation says of its variables (an XTV file's units)
  std::string saidFile_;  // the file and the request said_ was asked for
  std::vector<TQuerydata> saidItems_;
  QString curvesFile_;  // the curves file saved last in this run
};

}  // namespace telk
