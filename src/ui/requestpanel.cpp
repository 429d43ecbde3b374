/*
 * Builds the request panel: a column of glyph buttons beside the list of the document's requested
 * variables, with time-window boxes, the picked item's multiplier and addend, and a comment box.
 * Each button runs its handler as a service command, and adding takes the catalogue panel's picked
 * item. After every change to the request's items, ShowRequest rebuilds ListBox10 from the
 * document, so list rows and item indexes match. SelectedItem checks that before an item is used.
 * The program's own selection changes run under selecting_, so they do not fire the click handler.
 */
#include "ui/requestpanel.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/document.h"
#include "request/requestfile.h"
#include "schematic/modelrequest.h"
#include "shell/numbertext.h"
#include "ui/cataloguepanel.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/requestpageshared.h"
#include "ui/userdialogs.h"

namespace telk {

using namespace requestpage;

TRequestPanel::TRequestPanel(TPageServices& services, TCataloguePanel& catalogue, QWidget* parent)
    : QWidget(parent), services_(services), doc_(services.Document()), catalogue_(catalogue) {
  setObjectName(QStringLiteral("RequestPanel"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(CreateButtons());
  layout->addWidget(CreateList());
  // Enter in the catalogue's variable box adds the variable, as "Добавить" does.
  connect(&catalogue_, &TCataloguePanel::ItemWanted, this,
          services_.Command([this] { BitBtn2Click(); }));
}

QWidget* TRequestPanel::CreateButtons() {
  auto* column = Named<QWidget>("RequestButtonsPanel", this);
  // 48 pixels fit the 40-pixel glyph buttons between the 4-pixel margins on each side.
  column->setFixedWidth(48);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(4, 0, 4, 0);
  BitBtn2 = Glyph("BitBtn2", QStringLiteral("Добавить переменную в запрос"), QStyle::SP_ArrowRight,
                  column);
  BitBtn3 = Glyph("BitBtn3", QStringLiteral("Удалить переменную из запроса"),
                  QStyle::SP_DialogDiscardButton, column);
  BitBtn26 =
      Glyph("BitBtn26", QStringLiteral("Удалить все переменные"), QStyle::SP_TrashIcon, column);
  BitBtn4 = Glyph("BitBtn4", QStringLiteral("Выше"), QStyle::SP_ArrowUp, column);
  BitBtn19 = Glyph("BitBtn19", QStringLiteral("Ниже"), QStyle::SP_ArrowDown, column);
  BitBtn1 = Glyph("BitBtn1", QStringLiteral("Создание Запроса из текущей модели"),
                  QStyle::SP_FileDialogDetailedView, column);
  BitBtn23 = Glyph("BitBtn23", QStringLiteral("Сохранить Запрос в файле"),
                   QStyle::SP_DialogSaveButton, column);
  BitBtn11 =
      Glyph("BitBtn11", QStringLiteral("Открыть Запрос из Файла"), QStyle::SP_DirOpenIcon, column);
  for (QToolButton* button :
       {BitBtn2, BitBtn3, BitBtn26, BitBtn4, BitBtn19, BitBtn1, BitBtn23, BitBtn11}) {
    layout->addWidget(button);
  }
  layout->addStretch(1);

  // Pairs each button with the member function its click runs.
  const std::pair<QToolButton*, void (TRequestPanel::*)()> commands[] = {
      {BitBtn1, &TRequestPanel::BitBtn1Click},   {BitBtn2, &TRequestPanel::BitBtn2Click},
      {BitBtn3, &TRequestPanel::BitBtn3Click},   {BitBtn26, &TRequestPanel::BitBtn26Click},
      {BitBtn4, &TRequestPanel::BitBtn4Click},   {BitBtn19, &TRequestPanel::BitBtn19Click},
      {BitBtn23, &TRequestPanel::BitBtn23Click}, {BitBtn11, &TRequestPanel::BitBtn11Click},
  };
  for (const auto& [button, handler] : commands) {
    // The init-capture copies the member pointer into the lambda, since the loop's binding ends
    // with the iteration.
    connect(button, &QToolButton::clicked, this, [this, handler = handler] {
      services_.RunCommand([this, handler] { (this->*handler)(); });
    });
  }
  return column;
}

QWidget* TRequestPanel::CreateList() {
  auto* column = Named<QWidget>("RequestListPanel", this);
  column->setFixedWidth(185);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  Edit2 = Named<QLineEdit>("Edit2", QStringLiteral("0.0"), column);
  Edit3 = Named<QLineEdit>("Edit3", QStringLiteral("0.0"), column);
  Edit4 = Named<QLineEdit>("Edit4", QStringLiteral("99999.0"), column);
  ListBox10 = Named<QListWidget>("ListBox10", column);
  Edit14 = Named<QLineEdit>("Edit14", QString(), column);
  Edit15 = Named<QLineEdit>("Edit15", QString(), column);
  BitBtn21 = Named<QPushButton>("BitBtn21", QStringLiteral("Применить"), column);
  Edit18 = Named<QLineEdit>("Edit18", QString(), column);

  auto* times = new QGridLayout;
  times->addWidget(new QLabel(QStringLiteral("Время старта"), column), 0, 0);
  times->addWidget(Edit2, 0, 1);
  times->addWidget(new QLabel(QStringLiteral("Время сдвига"), column), 1, 0);
  times->addWidget(Edit3, 1, 1);
  times->addWidget(new QLabel(QStringLiteral("Конечное время"), column), 2, 0);
  times->addWidget(Edit4, 2, 1);
  layout->addLayout(times);
  layout->addWidget(new QLabel(QStringLiteral("Переменые в запросе:"), column));
  layout->addWidget(ListBox10, 1);
  auto* coefficients = new QGridLayout;
  coefficients->addWidget(new QLabel(QStringLiteral("Множитель"), column), 0, 0);
  coefficients->addWidget(Edit14, 0, 1);
  coefficients->addWidget(new QLabel(QStringLiteral("Слагаемое"), column), 1, 0);
  coefficients->addWidget(Edit15, 1, 1);
  layout->addLayout(coefficients);
  layout->addWidget(BitBtn21);
  layout->addWidget(new QLabel(QStringLiteral("Коментарий:"), column));
  layout->addWidget(Edit18);

  // Row changes made by the user run ListBox10Click, and those made under selecting_ are skipped.
  // itemClicked also runs it, so clicking the row that is already current shows its coefficients
  // too.
  connect(ListBox10, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_) services_.RunCommand([this] { ListBox10Click(); });
  });
  connect(ListBox10, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox10Click(); }));
  connect(BitBtn21, &QPushButton::clicked, this, services_.Command([this] { BitBtn21Click(); }));
  return column;
}

std::optional<size_t> TRequestPanel::SelectedItem() const {
  const int row = ListBox10->currentRow();
  const auto& items = doc_.Request.RequestItems;
  // A row is returned only if it is in range and its text equals the item's DisplayText, so a list
  // that has drifted from the request is never used to index items.
  if (row < 0 || static_cast<size_t>(row) >= items.size()) return std::nullopt;
  if (ToStdString(ListBox10->item(row)->text()) != items[static_cast<size_t>(row)].DisplayText) {
    return std::nullopt;
  }
  return static_cast<size_t>(row);
}

void TRequestPanel::SelectSilently(int row) {
  const TProgramChange change(selecting_);
  ListBox10->setCurrentRow(row);
}

void TRequestPanel::ShowCoefficients(size_t item) {
  const TQuerydata& query = doc_.Request.RequestItems[item];
  // Both values are written with the locale's decimal separator, so they read back through the
  // same parser.
  Edit14->setText(ToQString(FormatReal(query.Multiplier, LocaleDecimalSeparator())));
  Edit15->setText(ToQString(FormatReal(query.Addend, LocaleDecimalSeparator())));
}

void TRequestPanel::AddPickedVariable() {
  auto item = catalogue_.PickedItem();
  // With nothing picked in the catalogue, the request is left as it is. Otherwise the item is
  // appended, the list rebuilt, and the new last row selected with its coefficients.
  if (!item) return;
  doc_.Request.RequestItems.push_back(std::move(*item));
  ShowRequest();
  SelectSilently(ListBox10->count() - 1);
  ShowCoefficients(doc_.Request.RequestItems.size() - 1);
}

void TRequestPanel::RequestFromModel() {
  // The list and the time boxes are redrawn from the document. The coefficient boxes are emptied
  // because ShowRequest leaves no row selected.
  AppendModelRequest(doc_.Schematic, doc_.Request);
  ShowRequest();
  ShowTimeWindow();
  Edit14->clear();
  Edit15->clear();
}

void TRequestPanel::ShowCoefficientsOfPickedItem() {
  if (const auto item = SelectedItem()) ShowCoefficients(*item);
}

void TRequestPanel::ApplyCoefficients() {
  const auto item = SelectedItem();
  if (!item) return;
  // Both boxes are parsed before either field changes, addend first. A box that does not parse
  // leaves the item untouched.
  const auto addend = services_.ParseSingleOrComplain(Edit15);
  if (!addend) return;
  const auto multiplier = services_.ParseSingleOrComplain(Edit14);
  if (!multiplier) return;
  TQuerydata& query = doc_.Request.RequestItems[*item];
  query.Multiplier = *multiplier;
  query.Addend = *addend;
}

void TRequestPanel::RemoveItem(size_t item) {
  auto& items = doc_.Request.RequestItems;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(item));
  ShowRequest();
  // The same row is picked again if it still exists, and that row now holds the next item. For
  // example, removing row 1 of 3 picks the former row 2, while removing row 2 of 3 leaves no row
  // picked.
  SelectSilently(static_cast<int>(item) < ListBox10->count() ? static_cast<int>(item) : -1);
  Edit14->clear();
  Edit15->clear();
}

void TRequestPanel::RemovePickedItem() {
  if (const auto item = SelectedItem()) RemoveItem(*item);
}

void TRequestPanel::RemoveAllItems() {
  // Removes row 0 until the list is empty. The loop stops if SelectedItem refuses that row, so a
  // list out of step with the request cannot loop forever.
  while (ListBox10->count() > 0) {
    SelectSilently(0);
    const auto item = SelectedItem();
    if (!item) break;
    RemoveItem(*item);
  }
}

void TRequestPanel::MovePickedItemUp() {
  const int row = ListBox10->currentRow();
  // Stops when nothing is picked or MoveItemUp reports no move. Otherwise the selection and the
  // coefficients follow the item one row up.
  if (row < 0 || !MoveItemUp(doc_.Request.RequestItems, static_cast<size_t>(row))) return;
  ShowRequest();
  SelectSilently(row - 1);
  ShowCoefficients(static_cast<size_t>(row - 1));
}

void TRequestPanel::MovePickedItemDown() {
  const int row = ListBox10->currentRow();
  // The same for a move down: the selection follows the item one row lower.
  if (row < 0 || !MoveItemDown(doc_.Request.RequestItems, static_cast<size_t>(row))) return;
  ShowRequest();
  SelectSilently(row + 1);
  ShowCoefficients(static_cast<size_t>(row + 1));
}

void TRequestPanel::ShowTimeWindow() {
  const char sep = LocaleDecimalSeparator();
  Edit2->setText(ToQString(FormatReal(doc_.Request.StartTime, sep)));
  Edit3->setText(ToQString(FormatReal(doc_.Request.ShiftTime, sep)));
  Edit4->setText(ToQString(FormatReal(doc_.Request.EndTime, sep)));
}

bool TRequestPanel::TakeTimeWindow() {
  TRequest& request = doc_.Request;
  const std::tuple<QLineEdit*, float*, float> window[] = {
      {Edit2, &request.StartTime, 0.0f},
      {Edit3, &request.ShiftTime, 0.0f},
      {Edit4, &request.EndTime, 999999.0f},
  };
  // Parses start, shift and end in order. The first failure puts the fallback into its field and
  // returns false, and the fields parsed before it keep their new values.
  for (const auto& [box, field, fallback] : window) {
    const auto value = services_.ParseSingleOrComplain(box);
    if (!value) {
      *field = fallback;
      return false;
    }
    *field = *value;
  }
  return true;
}

void TRequestPanel::ShowRequest() {
  // The rebuild runs under the guard and ends with no row selected, so each caller picks the row
  // it wants afterwards.
  const TProgramChange change(selecting_);
  ListBox10->clear();
  for (const TQuerydata& item : doc_.Request.RequestItems) {
    AddVariableItem(ListBox10, item.DisplayText, item.Name);
  }
  ListBox10->setCurrentRow(-1);
}

void TRequestPanel::SaveRequestFile() {
  const TRequest& request = doc_.Request;
  // An empty request is not saved.
  if (request.RequestItems.empty()) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  const QString path =
      services_.Dialogs().SaveFileName(QStringLiteral("Сохраняем в файл типа Instrip (Запрос)"),
                                       ToQString(doc_.Files.RequestFileName));
  // A cancelled dialog skips the write but still redraws the time boxes. A declined overwrite
  // returns before anything is redrawn.
  if (!path.isEmpty()) {
    if (!ConfirmWrite(services_, path)) return;
    WriteTextFile(ToStdString(path), RequestFileLines(request, LocaleDecimalSeparator()));
    doc_.Files.RequestFileName = ToStdString(path);
  }
  ShowTimeWindow();
}

void TRequestPanel::OpenRequestFile() {
  const QString path =
      services_.Dialogs().OpenFileName(QStringLiteral("Открываем файл Типа Instrip (Запрос)"),
                                       ToQString(doc_.Files.RequestFileName));
  if (path.isEmpty()) return;
  doc_.Files.RequestFileName = ToStdString(path);
  // The name is remembered even when the path is not a regular file, and then the command stops.
  if (!QFileInfo(path).isFile()) return;
  const TextLines lines = ReadTextFile(ToStdString(path));
  bool read = false;
  try {
    read = ReadRequestFile(lines, LocaleDecimalSeparator(), doc_.Request);
  } catch (...) {
    // The items read before a number that does not read stay: the list shows them.
    ShowRequest();
    ShowTimeWindow();
    // After the partial items are shown, the exception goes on to the caller.
    throw;
  }
  // When ReadRequestFile reports false, the list and the boxes are not redrawn.
  if (!read) return;
  ShowRequest();
  ShowTimeWindow();
  Edit14->clear();
  Edit15->clear();
}

}  // namespace telk
