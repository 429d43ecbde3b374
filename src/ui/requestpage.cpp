#include "ui/requestpage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/datafill.h"
#include "document/document.h"
#include "plotfile/extraction.h"
#include "request/requestfile.h"
#include "schematic/modelrequest.h"
#include "shell/numbertext.h"
#include "table/datatablefile.h"
#include "ui/backgroundtask.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/requestpageshared.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// The glyph buttons of the page, all of one size.
QToolButton* Glyph(const char* name, const QString& hint, QStyle::StandardPixmap glyph,
                   QWidget* parent) {
  QToolButton* button = GlyphButton(name, hint, glyph, parent);
  button->setFixedSize(40, 40);
  return button;
}

}  // namespace

using namespace requestpage;

TRequestPage::TRequestPage(TPageServices& services)
    : services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("TabSheet4"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(CreateCatalogueColumn());
  layout->addWidget(CreateRequestButtons());
  layout->addWidget(CreateRequestColumn());
  layout->addWidget(CreateDataColumn(), 1);
}

QWidget* TRequestPage::CreateCatalogueColumn() {
  auto* column = Named<QWidget>("CataloguePanel", this);
  column->setFixedWidth(185);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  Label23 = Named<QLabel>("Label23", QStringLiteral("Перечень переменых"), column);
  BitBtn20 = Glyph("BitBtn20", QString(), QStyle::SP_DialogOpenButton, column);
  ProgressBar1 = Named<QProgressBar>("ProgressBar1", column);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Edit1 = Named<QLineEdit>("Edit1", QString(), column);
  Edit1->installEventFilter(this);
  ListBox11 = Named<QListWidget>("ListBox11", column);
  ListBox16 = Named<QListWidget>("ListBox16", column);
  Edit16 = Named<QLineEdit>("Edit16", QStringLiteral("1.0"), column);
  Edit17 = Named<QLineEdit>("Edit17", QStringLiteral("0.0"), column);

  auto* top = new QHBoxLayout;
  top->addWidget(BitBtn20);
  top->addWidget(ProgressBar1, 1);
  layout->addWidget(Label23);
  layout->addLayout(top);
  layout->addWidget(Named<QLabel>("Label50", QStringLiteral("Переменная"), column));
  layout->addWidget(Edit1);
  layout->addWidget(Named<QLabel>("Label59", QStringLiteral("Переменныe Relap"), column));
  // Codes have up to nine digits: the codes list shows them whole, the names take the rest.
  ListBox16->setFixedWidth(ListBox16->fontMetrics().horizontalAdvance(QStringLiteral("999999999")) +
                           2 * ListBox16->frameWidth() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  auto* lists = new QHBoxLayout;
  lists->addWidget(ListBox11, 1);
  lists->addWidget(ListBox16);
  layout->addLayout(lists, 1);
  layout->addWidget(Named<QLabel>("Label18", QStringLiteral("Коэффициенты:"), column));
  auto* coefficients = new QGridLayout;
  coefficients->addWidget(Named<QLabel>("Label19", QStringLiteral("Множитель"), column), 0, 0);
  coefficients->addWidget(Edit16, 0, 1);
  coefficients->addWidget(Named<QLabel>("Label20", QStringLiteral("Слагаемое"), column), 1, 0);
  coefficients->addWidget(Edit17, 1, 1);
  layout->addLayout(coefficients);

  connect(BitBtn20, &QToolButton::clicked, this, services_.Command([this] { BitBtn20Click(); }));
  connect(ListBox11, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_) services_.RunCommand([this] { ListBox11Click(); });
  });
  connect(ListBox16, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_) services_.RunCommand([this] { ListBox16Click(); });
  });
  // A click runs the command even on the item already picked.
  connect(ListBox11, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox11Click(); }));
  connect(ListBox16, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox16Click(); }));
  connect(Edit1, &QLineEdit::textChanged, this, services_.Command([this] { Edit1Change(); }));
  return column;
}

QWidget* TRequestPage::CreateRequestButtons() {
  auto* column = Named<QWidget>("RequestButtonsPanel", this);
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

  const std::pair<QToolButton*, void (TRequestPage::*)()> commands[] = {
      {BitBtn1, &TRequestPage::BitBtn1Click},   {BitBtn2, &TRequestPage::BitBtn2Click},
      {BitBtn3, &TRequestPage::BitBtn3Click},   {BitBtn26, &TRequestPage::BitBtn26Click},
      {BitBtn4, &TRequestPage::BitBtn4Click},   {BitBtn19, &TRequestPage::BitBtn19Click},
      {BitBtn23, &TRequestPage::BitBtn23Click}, {BitBtn11, &TRequestPage::BitBtn11Click},
  };
  for (const auto& [button, handler] : commands) {
    connect(button, &QToolButton::clicked, this, [this, handler = handler] {
      services_.RunCommand([this, handler] { (this->*handler)(); });
    });
  }
  return column;
}

QWidget* TRequestPage::CreateRequestColumn() {
  auto* column = Named<QWidget>("RequestPanel", this);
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

  connect(ListBox10, &QListWidget::currentRowChanged, this, [this] {
    if (!selecting_) services_.RunCommand([this] { ListBox10Click(); });
  });
  connect(ListBox10, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox10Click(); }));
  connect(BitBtn21, &QPushButton::clicked, this, services_.Command([this] { BitBtn21Click(); }));
  return column;
}

QWidget* TRequestPage::CreateDataColumn() {
  auto* column = Named<QWidget>("DataTablePanel", this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* tools = new QHBoxLayout;
  BitBtn22 = Glyph("BitBtn22", QStringLiteral("Заполнить из \"Rstplt\""), QStyle::SP_BrowserReload,
                   column);
  BitBtn24 =
      Glyph("BitBtn24", QStringLiteral("Сохранить  данные"), QStyle::SP_DialogSaveButton, column);
  BitBtn5 = Glyph("BitBtn5", QStringLiteral("Перенести данные в таблицу анимации модели TELK"),
                  QStyle::SP_MediaPlay, column);
  tools->addWidget(BitBtn22);
  CheckBoxFollow = Named<QCheckBox>("CheckBoxFollow", column);
  CheckBoxFollow->setText(QStringLiteral("Следить за файлом"));
  tools->addWidget(CheckBoxFollow);
  tools->addWidget(BitBtn24);
  tools->addWidget(BitBtn5);
  tools->addStretch(1);
  layout->addLayout(tools);
  StringGrid2 = Named<TStringGrid>("StringGrid2", column);
  StringGrid2->SetEditable(true);
  StringGrid2->SetVariableHints(true);
  StringGrid2->ShowTable(&doc_.DataTable, 2);
  layout->addWidget(StringGrid2, 1);
  connect(BitBtn22, &QToolButton::clicked, this, services_.Command([this] { BitBtn22Click(); }));
  connect(CheckBoxFollow, &QCheckBox::toggled, this, [this] { SyncFollowing(); });
  // A watcher misses changes on network drives: a one-second look as well.
  followTimer_.setInterval(1000);
  connect(&followTimer_, &QTimer::timeout, this, services_.Command([this] { FollowFile(); }));
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this,
          services_.Command([this] { FollowFile(); }));
  connect(BitBtn24, &QToolButton::clicked, this, services_.Command([this] { BitBtn24Click(); }));
  connect(BitBtn5, &QToolButton::clicked, this, services_.Command([this] { BitBtn5Click(); }));
  return column;
}

// ---- Request ---------------------------------------------------------------------------
// ListBox10 shows the document's request: every change is made to the request and the list
// shown anew from it.

std::optional<size_t> TRequestPage::SelectedItem() const {
  const int row = ListBox10->currentRow();
  const auto& items = doc_.Request.RequestItems;
  if (row < 0 || static_cast<size_t>(row) >= items.size()) return std::nullopt;
  if (ToStdString(ListBox10->item(row)->text()) != items[static_cast<size_t>(row)].DisplayText) {
    return std::nullopt;
  }
  return static_cast<size_t>(row);
}

void TRequestPage::ShowCoefficients(size_t item) {
  const TQuerydata& query = doc_.Request.RequestItems[item];
  Edit14->setText(ToQString(FormatReal(query.Multiplier, LocaleDecimalSeparator())));
  Edit15->setText(ToQString(FormatReal(query.Addend, LocaleDecimalSeparator())));
}

void TRequestPage::BitBtn2Click() {
  const auto multiplier = services_.ParseSingleOrComplain(Edit16);
  if (!multiplier) return;
  const auto addend = services_.ParseSingleOrComplain(Edit17);
  if (!addend) return;
  if (ListBox11->count() == 0 || ListBox11->currentRow() < 0) return;
  doc_.Request.RequestItems.push_back(
      QueryItemFromVariableText(ToStdString(Edit1->text()), *multiplier, *addend));
  ShowRequest();
  SelectSilently(ListBox10, ListBox10->count() - 1);
  ShowCoefficients(doc_.Request.RequestItems.size() - 1);
}

void TRequestPage::BitBtn1Click() {
  AppendModelRequest(doc_.Schematic, doc_.Request);
  ShowRequest();
  ShowTimeWindow();
  Edit14->clear();
  Edit15->clear();
}

void TRequestPage::ListBox10Click() {
  if (const auto item = SelectedItem()) ShowCoefficients(*item);
}

void TRequestPage::BitBtn21Click() {
  const auto item = SelectedItem();
  if (!item) return;
  const auto addend = services_.ParseSingleOrComplain(Edit15);
  if (!addend) return;
  const auto multiplier = services_.ParseSingleOrComplain(Edit14);
  if (!multiplier) return;
  TQuerydata& query = doc_.Request.RequestItems[*item];
  query.Multiplier = *multiplier;
  query.Addend = *addend;
}

void TRequestPage::RemoveItem(size_t item) {
  auto& items = doc_.Request.RequestItems;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(item));
  ShowRequest();
  SelectSilently(ListBox10,
                 static_cast<int>(item) < ListBox10->count() ? static_cast<int>(item) : -1);
  Edit14->clear();
  Edit15->clear();
}

void TRequestPage::BitBtn3Click() {
  if (const auto item = SelectedItem()) RemoveItem(*item);
}

void TRequestPage::BitBtn26Click() {
  while (ListBox10->count() > 0) {
    SelectSilently(ListBox10, 0);
    const auto item = SelectedItem();
    if (!item) break;
    RemoveItem(*item);
  }
}

void TRequestPage::BitBtn4Click() {
  const int row = ListBox10->currentRow();
  if (row < 0 || !MoveItemUp(doc_.Request.RequestItems, static_cast<size_t>(row))) return;
  ShowRequest();
  SelectSilently(ListBox10, row - 1);
  ShowCoefficients(static_cast<size_t>(row - 1));
}

void TRequestPage::BitBtn19Click() {
  const int row = ListBox10->currentRow();
  if (row < 0 || !MoveItemDown(doc_.Request.RequestItems, static_cast<size_t>(row))) return;
  ShowRequest();
  SelectSilently(ListBox10, row + 1);
  ShowCoefficients(static_cast<size_t>(row + 1));
}

void TRequestPage::ShowTimeWindow() {
  const char sep = LocaleDecimalSeparator();
  Edit2->setText(ToQString(FormatReal(doc_.Request.StartTime, sep)));
  Edit3->setText(ToQString(FormatReal(doc_.Request.ShiftTime, sep)));
  Edit4->setText(ToQString(FormatReal(doc_.Request.EndTime, sep)));
}

void TRequestPage::ShowRequest() {
  const TProgramChange change(selecting_);
  ListBox10->clear();
  for (const TQuerydata& item : doc_.Request.RequestItems) {
    AddVariableItem(ListBox10, item.DisplayText, item.Name);
  }
  ListBox10->setCurrentRow(-1);
}

bool TRequestPage::ConfirmWrite(const QString& path) {
  const bool replacing = QFileInfo::exists(path);
  if (!services_.ConfirmOverwrite(path)) return false;
  services_.Dialogs().Message(
      replacing ? QStringLiteral("Файл ") + path + QStringLiteral(" будет перезаписан.")
                : QStringLiteral("Создаётся новый файл ") + path + '.',
      QStringLiteral("Прочти"));
  return true;
}

void TRequestPage::BitBtn23Click() {
  const TRequest& request = doc_.Request;
  if (request.RequestItems.empty()) {
    services_.Dialogs().Message(kNoData, kError);
    return;
  }
  const QString path =
      services_.Dialogs().SaveFileName(QStringLiteral("Сохраняем в файл типа Instrip (Запрос)"),
                                       ToQString(doc_.Files.RequestFileName));
  if (!path.isEmpty()) {
    if (!ConfirmWrite(path)) return;
    WriteTextFile(ToStdString(path), RequestFileLines(request, LocaleDecimalSeparator()));
    doc_.Files.RequestFileName = ToStdString(path);
  }
  ShowTimeWindow();
}

void TRequestPage::BitBtn11Click() {
  const QString path =
      services_.Dialogs().OpenFileName(QStringLiteral("Открываем файл Типа Instrip (Запрос)"),
                                       ToQString(doc_.Files.RequestFileName));
  if (path.isEmpty()) return;
  doc_.Files.RequestFileName = ToStdString(path);
  if (!QFileInfo(path).isFile()) return;
  const TextLines lines = ReadTextFile(ToStdString(path));
  bool read = false;
  try {
    read = ReadRequestFile(lines, LocaleDecimalSeparator(), doc_.Request);
  } catch (...) {
    // The items read before a number that does not read stay: the list shows them.
    ShowRequest();
    ShowTimeWindow();
    throw;
  }
  if (!read) return;
  ShowRequest();
  ShowTimeWindow();
  Edit14->clear();
  Edit15->clear();
}

}  // namespace telk
