#pragma once

#include <QWidget>
#include <optional>

#include "request/request.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QToolButton;

namespace telk {

class TPageServices;
struct TDocument;

// The banner "Перечень переменых" of the page "Запрос и RSTPLT": the variable list of a
// restart-plot file, the search box and the coefficients a new request item gets.
class TCataloguePanel final : public QWidget {
  Q_OBJECT
 public:
  TCataloguePanel(TPageServices& services, QWidget* parent);

  void ReadCatalogue();  // of a result file the user picks
  void PickName();
  void PickCode();
  void FindTypedVariable();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void BitBtn20Click() { ReadCatalogue(); }    // открыть файл результатов
  void ListBox11Click() { PickName(); }        // перечень имён
  void ListBox16Click() { PickCode(); }        // перечень кодов
  void Edit1Change() { FindTypedVariable(); }  // строка поиска
  // Keys in the variable box; the box gets the key as well.
  void Edit1KeyDown(int key, bool shift);

  // The variable picked, with the coefficients typed, as a request item. Nothing when no
  // name is picked, or when a coefficient is not a number (its message shown).
  std::optional<TQuerydata> PickedItem();

  QLabel* Label23 = nullptr;
  QToolButton* BitBtn20 = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListWidget* ListBox11 = nullptr;
  QListWidget* ListBox16 = nullptr;
  QLineEdit* Edit16 = nullptr;
  QLineEdit* Edit17 = nullptr;

 signals:
  // Enter in the variable box: the picked variable is for the request.
  void ItemWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SelectSilently(QListWidget* list, int row);
  void FillCodes(const std::string& name);

  TPageServices& services_;
  TDocument& doc_;
  bool selecting_ = false;  // set while the program itself moves a list's selection
};

}  // namespace telk
