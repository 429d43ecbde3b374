#pragma once

#include "shell/stringtable.h"
#include "ui/toolwindow.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace telk {

class TForm4;
class TPageServices;
struct TDocument;
class TStringGrid;

// The components and connections window: the components and junctions of the deck. Its
// series go into the model builder's list; what it changes in the picture it tells through
// its signals, which the main window hears.
class TForm3 final : public TToolWindow {
  Q_OBJECT
 public:
  TForm3(TPageServices& services, TForm4& builder, QWidget* owner);

  // Empties both tables and the two connection lists before a deck is read.
  void ResetTables();
  // Shows the tables of a freshly read deck (component table already ordered).
  void ShowDeckTables(TTableRows components, TTableRows junctions);

  void ShowConnectionsOfPickedComponent();
  void FollowInletConnection();
  void FollowOutletConnection();
  void GoToComponentOfClickedCell();
  void AddSeriesOfPickedComponent();
  void AddHeatStructureSeries();  // a heat-structure series from the picked connection
  void LayOutWholePlant();        // every component, laid out along the junctions

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void StringGrid4Click() { ShowConnectionsOfPickedComponent(); }  // таблица компонент
  void ListBox2Click() { FollowInletConnection(); }                // связи на входе
  void ListBox3Click() { FollowOutletConnection(); }               // связи на выходе
  void StringGrid5DblClick() { GoToComponentOfClickedCell(); }  // таблица связей, двойной щелчок
  void Button3Click() { AddSeriesOfPickedComponent(); }  // "Компонента"
  void Button11Click() { AddHeatStructureSeries(); }     // "Связи"
  void BitBtnWholePlantClick() { LayOutWholePlant(); }   // "Вся схема"

  QLabel* Label7 = nullptr;
  TStringGrid* StringGrid4 = nullptr;
  QLabel* Label11 = nullptr;
  QListWidget* ListBox2 = nullptr;
  QListWidget* ListBox3 = nullptr;
  QLabel* Label10 = nullptr;
  TStringGrid* StringGrid5 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button11 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QCheckBox* CheckBox3 = nullptr;
  QPushButton* BitBtnWholePlant = nullptr;
  QCheckBox* CheckBoxWithHeat = nullptr;
  QCheckBox* CheckBoxToScale = nullptr;
  QLabel* LabelStatus = nullptr;  // what the last whole-plant layout did

 signals:
  // Series were added: the schematic is to be drawn again.
  void SchematicChanged();
  // A new picture (the whole plant laid out): drawn fitted again.
  void SchematicReplaced();

 private:
  void FollowConnection(QListWidget* list, bool outlet);
  // Picks the first component row whose number text is `number` (or keeps the current one).
  void PickComponent(const std::string& number);

  TPageServices& services_;
  TForm4& builder_;
  TDocument& doc_;
  bool picking_ = false;  // the program picks a row of StringGrid4 itself
};

}  // namespace telk
