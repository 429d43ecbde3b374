#pragma once

#include <QWidget>
#include <optional>

class QListWidget;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace telk {

class TCataloguePanel;
class TPageServices;
struct TDocument;

// The banner of the request on the page "Запрос и RSTPLT": its buttons, the time window,
// the items (ListBox10 shows the document's request: every change is made to the request
// and the list shown anew from it) and the selected item's coefficients.
class TRequestPanel final : public QWidget {
  Q_OBJECT
 public:
  // New items are the catalogue's picked variable.
  TRequestPanel(TPageServices& services, TCataloguePanel& catalogue, QWidget* parent);

  void RequestFromModel();  // one item per drawn volume of the schematic
  void AddPickedVariable();
  void RemovePickedItem();
  void RemoveAllItems();
  void MovePickedItemUp();
  void MovePickedItemDown();
  void ShowCoefficientsOfPickedItem();
  void ApplyCoefficients();
  void SaveRequestFile();
  void OpenRequestFile();

  // The controls: each handler calls what the control does (the control's text, or what it is).
  void BitBtn1Click() { RequestFromModel(); }  // "Создание Запроса из текущей модели"
  void BitBtn2Click() { AddPickedVariable(); }  // "Добавить переменную в запрос"
  void BitBtn3Click() { RemovePickedItem(); }  // "Удалить переменную из запроса"
  void BitBtn26Click() { RemoveAllItems(); }      // "Удалить все переменные"
  void BitBtn4Click() { MovePickedItemUp(); }     // "Выше"
  void BitBtn19Click() { MovePickedItemDown(); }  // "Ниже"
  void ListBox10Click() { ShowCoefficientsOfPickedItem(); }  // перечень запроса
  void BitBtn21Click() { ApplyCoefficients(); }  // "Применить" (коэффициенты)
  void BitBtn23Click() { SaveRequestFile(); }    // "Сохранить Запрос в файле"
  void BitBtn11Click() { OpenRequestFile(); }    // "Открыть Запрос из Файла"

  // Shows the request's items after it changed as a whole.
  void ShowRequest();
  // Writes the request's time window into the three time boxes.
  void ShowTimeWindow();
  // Puts the time window as typed into the request. A box that is not a number is
  // complained of and leaves its time at the default: false, and the command stops.
  bool TakeTimeWindow();

  QToolButton* BitBtn2 = nullptr;
  QToolButton* BitBtn3 = nullptr;
  QToolButton* BitBtn26 = nullptr;
  QToolButton* BitBtn4 = nullptr;
  QToolButton* BitBtn19 = nullptr;
  QToolButton* BitBtn1 = nullptr;
  QToolButton* BitBtn23 = nullptr;
  QToolButton* BitBtn11 = nullptr;

  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* Edit4 = nullptr;
  QListWidget* ListBox10 = nullptr;
  QLineEdit* Edit14 = nullptr;
  QLineEdit* Edit15 = nullptr;
  QPushButton* BitBtn21 = nullptr;
  QLineEdit* Edit18 = nullptr;

 private:
  QWidget* CreateButtons();
  QWidget* CreateList();

  // The selected request item, when the list and the request agree on it.
  std::optional<size_t> SelectedItem() const;
  void ShowCoefficients(size_t item);
  void RemoveItem(size_t item);
  void SelectSilently(int row);

  TPageServices& services_;
  TDocument& doc_;
  TCataloguePanel& catalogue_;
  bool selecting_ = false;  // set while the program itself moves the list's selection
};

}  // namespace telk
