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

  void StringGrid4Click();  // the connections of the picked component
  void ListBox2Click();     // follow a connection at the inlet
  void ListBox3Click();     // follow a connection at the outlet
  void StringGrid5DblClick();
  void Button3Click();           // a series from the picked component
  void Button11Click();          // a heat-structure series from the picked connection
  void BitBtnWholePlantClick();  // every component, laid out along the junctions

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
