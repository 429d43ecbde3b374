#pragma once

#include "shell/stringtable.h"
#include "ui/toolwindow.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace telk {

class TForm1;
class TStringGrid;

// The components and connections window: the components and junctions of the deck.
class TForm3 final : public TToolWindow {
  Q_OBJECT
 public:
  explicit TForm3(TForm1* main);

  // Empties both tables and the two connection lists before a deck is read.
  void ResetTables();
  // Shows the tables of a freshly read deck (component table already ordered).
  void ShowDeckTables(TTableRows components, TTableRows junctions);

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

 private:
  TForm1* main_;
};

}  // namespace telk
