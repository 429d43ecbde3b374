#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "profile/otherprofiles.h"
#include "profile/profile.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QSlider;
class QValueAxis;

namespace telk {

class TPageServices;
class TPreviewChartView;
struct TDocument;

// The page "Профили": a variable along a series of the schematic at a chosen time, against
// the height of the volumes' centres or the distance along the series, from the data
// table's columns; remembered times, other runs and measurements beside it.
class TProfilePage final : public QWidget {
  Q_OBJECT
 public:
  explicit TProfilePage(TPageServices& services);

  // The schematic's series changed: the list again.
  void SchematicChanged();
  // The data table was read anew or grew: its times and values again.
  void DataTableChanged();
  // The animation shows time t: the profile follows it when "С анимацией" is checked.
  void AnimationTimeShown(double t);
  // A volume of a series was picked on the events page: the profile shows that series.
  void SeriesPicked(int series);

  void ShowVariablesOfPickedSeries();
  void DrawProfileOfPickedVariable();
  void RememberProfile();
  void ForgetRememberedProfiles();
  void OpenMeasuredProfile();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void ComboBoxProfileSeriesChange() { ShowVariablesOfPickedSeries(); }  // серия
  void ComboBoxProfileParamChange() { DrawProfileOfPickedVariable(); }   // переменная
  void BitBtnProfileRememberClick() { RememberProfile(); }               // "Запомнить"
  void BitBtnProfileForgetClick() { ForgetRememberedProfiles(); }        // "Забыть"
  void BitBtnProfileMeasurementsClick() { OpenMeasuredProfile(); }       // "Измерения..."
  void TrackBarProfileTimeChange(int position);
  void EditProfileTimeEnter();  // the time typed in the box
  void SaveChartImage();
  void SaveCurves();
  void ScaleChanged();  // automatic or the typed range
  void HoverAt(QPointF pixel);

  QComboBox* ComboBoxProfileSeries = nullptr;
  QComboBox* ComboBoxProfileParam = nullptr;
  QComboBox* ComboBoxProfileAxis = nullptr;  // "по высоте", "по длине"
  QSlider* TrackBarProfileTime = nullptr;
  QLineEdit* EditProfileTime = nullptr;
  QCheckBox* CheckBoxProfileAnimation = nullptr;
  QPushButton* BitBtnProfileRemember = nullptr;
  QPushButton* BitBtnProfileForget = nullptr;
  QPushButton* BitBtnProfileMeasurements = nullptr;
  QPushButton* BitBtnProfileSaveImage = nullptr;
  QPushButton* BitBtnProfileSaveCurves = nullptr;
  QCheckBox* CheckBoxProfileAutoScale = nullptr;
  QLineEdit* EditProfileMin = nullptr;
  QLineEdit* EditProfileMax = nullptr;
  TPreviewChartView* ChartProfile = nullptr;
  QLabel* LabelProfileReadout = nullptr;
  QLabel* LabelProfilePeak = nullptr;
  QLabel* LabelProfileMissing = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  int pickedSeries_ = -1;  // picked on the events page; -1: none
  // One curve on the chart: a title and a value per point (NaN: none).
  struct TShownCurve {
    std::string title;
    std::vector<double> values;
  };

  QWidget* CreateControls();
  const TSeries* CurrentSeries() const;
  void Prepare();   // points and columns of the series and parameter
  void ShowTime();  // the slider and the box at the time, and the profile
  void ShowProfile();
  std::vector<double> Positions() const;
  bool ByHeight() const;
  std::string TimeTitle(double t) const;

  TPageServices& services_;
  TDocument& doc_;
  std::vector<TProfilePoint> points_;
  std::vector<std::optional<size_t>> columns_;
  std::string parameter_;
  double time_ = 0.0;
  std::vector<TShownCurve> shown_;       // as drawn now: the table's, the runs', remembered
  std::vector<TShownCurve> remembered_;  // "Запомнить"
  std::optional<TMeasuredProfile> measured_;
  std::string measuredName_;
  QValueAxis* axisX_ = nullptr;
  QValueAxis* axisY_ = nullptr;
  QString imageFile_, curvesFile_, measuredFile_;
  bool changing_ = false;  // the program sets the controls
};

}  // namespace telk
