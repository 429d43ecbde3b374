#pragma once

#include <QImage>
#include <array>

#include "ui/toolwindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace telk {

class TPageServices;
struct TDocument;
struct TSeries;

// The model builder window: the series of the schematic, their place, attachment and look.
// What it changes in the picture it tells through its signals, which the main window hears.
class TForm4 final : public TToolWindow {
  Q_OBJECT
 public:
  TForm4(TPageServices& services, QWidget* owner);

  void ShowPickedSeries();
  void ApplyControlsToPickedSeries();
  void AttachOrDetachPickedSeries();
  void ShowPickedVolumeVector();
  void DeletePickedSeries();
  void DeleteEverySeries();
  void OpenModelFile();  // load a model file: its series are appended
  void SaveModelFile();
  void StorePickedVolumeVector();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void ListBox5Click() { ShowPickedSeries(); }             // перечень серий
  void Button1Click() { ApplyControlsToPickedSeries(); }   // "Применить" (серия)
  void CheckBox2Click() { AttachOrDetachPickedSeries(); }  // "Прикрепить к :"
  void ComboBox3Change() { ShowPickedVolumeVector(); }     // объём серии
  void BitBtn10Click() { DeletePickedSeries(); }           // "Удалить серию"
  void BitBtn15Click() { DeleteEverySeries(); }            // "Удалить все серии"
  void BitBtn28Click() { OpenModelFile(); }                // "Загрузка модели TELK"
  void BitBtn29Click() { SaveModelFile(); }            // "Сохранение модели TELK"
  void Button12Click() { StorePickedVolumeVector(); }  // "Применить" (объём)

  // Picks the series in the list and the volume in its volume list, as the user would.
  void PickVolume(int series, int volume);
  // Shows the model's series names, picking the given item (-1: none).
  void RefreshSeriesList(int pick);
  int ShapeSetting() const;  // "Вид" 1..3
  int SizeSetting() const;   // "Размер"

  QListWidget* ListBox5 = nullptr;
  QToolButton* BitBtn28 = nullptr;
  QToolButton* BitBtn29 = nullptr;
  QToolButton* BitBtn10 = nullptr;
  QToolButton* BitBtn15 = nullptr;
  QLabel* Label44 = nullptr;
  QLineEdit* Edit11 = nullptr;
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit12 = nullptr;
  QLineEdit* Edit13 = nullptr;
  QLineEdit* Edit23 = nullptr;
  QLineEdit* Edit26 = nullptr;
  QCheckBox* CheckBox2 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLineEdit* Edit27 = nullptr;
  QSpinBox* UpDown6 = nullptr;
  QComboBox* ComboBox6 = nullptr;
  QLineEdit* Edit21 = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QLineEdit* Edit9 = nullptr;
  QLineEdit* Edit10 = nullptr;
  QLineEdit* Edit5 = nullptr;
  QSpinBox* UpDown3 = nullptr;
  QLineEdit* Edit25 = nullptr;
  QSpinBox* UpDown5 = nullptr;
  QLabel* PaintBox1 = nullptr;
  QLabel* PaintBox4 = nullptr;
  QComboBox* ComboBox3 = nullptr;
  QLineEdit* Edit19 = nullptr;
  QLineEdit* Edit20 = nullptr;
  QLineEdit* Edit7 = nullptr;
  QComboBox* ComboBox4 = nullptr;
  QPushButton* Button12 = nullptr;
  QToolButton* BitBtn30 = nullptr;

  // The preview images: colour-scale strips and shape icons.
  std::array<QImage, 3> ImageList1;
  std::array<QImage, 3> ImageList2;

 signals:
  // A series was added, moved, restyled or deleted: the schematic is to be drawn again.
  void SchematicChanged();
  // A new picture (a model file loaded): drawn fitted again.
  void SchematicReplaced();

 private:
  void SetAttachmentControls(bool attached);
  TSeries* PickedSeries() const;
  void ShowPreviews();

  TPageServices& services_;
  TDocument& doc_;
  bool refreshing_ = false;  // the program refills ListBox5 itself
};

}  // namespace telk
