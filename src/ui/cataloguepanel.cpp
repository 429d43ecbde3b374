/*
 * Lets the user pick a variable from the catalogue of a result file. A button reads the catalogue
 * on a worker thread into doc_.Catalogue. ListBox11 lists its names and ListBox16 the codes of the
 * picked name, and Edit1 holds the text that PickedItem turns into a query item with the
 * multiplier and addend. Every list change the code makes itself runs while selecting_ is held, so
 * the row handlers react only to the user's picks; Enter in Edit1 emits ItemWanted.
 */
#include "ui/cataloguepanel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "document/document.h"
#include "reading/catalogue.h"
#include "results/resultfiles.h"
#include "ui/backgroundtask.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/requestpageshared.h"

namespace telk {

using namespace requestpage;

TCataloguePanel::TCataloguePanel(TPageServices& services, QWidget* parent)
    : QWidget(parent), services_(services), doc_(services.Document()) {
  setObjectName(QStringLiteral("CataloguePanel"));
  setFixedWidth(185);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Label23 = Named<QLabel>("Label23", QStringLiteral("Перечень переменых"), this);
  BitBtn20 = Glyph("BitBtn20", QString(), QStyle::SP_DialogOpenButton, this);
  ProgressBar1 = Named<QProgressBar>("ProgressBar1", this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  Edit1 = Named<QLineEdit>("Edit1", QString(), this);
  // Edit1's key presses pass through eventFilter, which turns arrows and Enter into list moves and
  // ItemWanted.
  Edit1->installEventFilter(this);
  ListBox11 = Named<QListWidget>("ListBox11", this);
  ListBox16 = Named<QListWidget>("ListBox16", this);
  Edit16 = Named<QLineEdit>("Edit16", QStringLiteral("1.0"), this);
  Edit17 = Named<QLineEdit>("Edit17", QStringLiteral("0.0"), this);

  auto* top = new QHBoxLayout;
  top->addWidget(BitBtn20);
  top->addWidget(ProgressBar1, 1);
  layout->addWidget(Label23);
  layout->addLayout(top);
  layout->addWidget(Named<QLabel>("Label50", QStringLiteral("Переменная"), this));
  layout->addWidget(Edit1);
  layout->addWidget(Named<QLabel>("Label59", QStringLiteral("Переменныe Relap"), this));
  // Codes have up to nine digits: the codes list shows them whole, the names take the rest.
  ListBox16->setFixedWidth(ListBox16->fontMetrics().horizontalAdvance(QStringLiteral("999999999")) +
                           2 * ListBox16->frameWidth() +
                           style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
  auto* lists = new QHBoxLayout;
  lists->addWidget(ListBox11, 1);
  lists->addWidget(ListBox16);
  layout->addLayout(lists, 1);
  layout->addWidget(Named<QLabel>("Label18", QStringLiteral("Коэффициенты:"), this));
  auto* coefficients = new QGridLayout;
  coefficients->addWidget(Named<QLabel>("Label19", QStringLiteral("Множитель"), this), 0, 0);
  coefficients->addWidget(Edit16, 0, 1);
  coefficients->addWidget(Named<QLabel>("Label20", QStringLiteral("Слагаемое"), this), 1, 0);
  coefficients->addWidget(Edit17, 1, 1);
  layout->addLayout(coefficients);

  connect(BitBtn20, &QToolButton::clicked, this, services_.Command([this] { BitBtn20Click(); }));
  // Row changes that the program makes while holding selecting_ are ignored here.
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
  // Every text change runs Edit1Change, whether typed or set by PickName and PickCode.
  connect(Edit1, &QLineEdit::textChanged, this, services_.Command([this] { Edit1Change(); }));
}

void TCataloguePanel::ReadCatalogue() {
  const QString path = AskPlotFile(services_);
  // An empty path means the dialog was cancelled.
  if (path.isEmpty()) return;
  const std::unique_ptr<TResultFile> file = OpenResultFile(ToStdString(path));
  std::optional<TCatalogue> catalogue;
  // The read runs on a worker thread, and its percent reaches ProgressBar1 on the window's thread.
  const bool completed = RunInBackground(
      this, QStringLiteral("Чтение перечня переменных..."),
      [&](TTaskProgress& progress) { catalogue = file->Catalogue(progress.Told()); },
      [this](int percent) { ProgressBar1->setValue(percent); });
  // A cancelled read keeps the old catalogue and lists.
  if (!completed) return;
  ShowProblems(services_, *file);
  if (!catalogue || !IsCalculation(file->Kind())) {  // (a table of text names no variables)
    ReportNoVariableList(services_, *file,
                         QStringLiteral("Перечень переменных оставлен без изменений."));
    return;
  }
  // Only a complete catalogue of a calculation replaces the document's.
  doc_.Catalogue = std::move(*catalogue);
  {
    // ListBox11 is refilled while selecting_ is held, so the refill picks no name.
    const TProgramChange change(selecting_);
    ListBox11->clear();
    for (const std::string& name : SortedNames(doc_.Catalogue)) {
      AddVariableItem(ListBox11, name, name);
    }
  }
}

// Moves the current row without running the row handlers; a row of −1 clears the pick.
void TCataloguePanel::SelectSilently(QListWidget* list, int row) {
  const TProgramChange change(selecting_);
  list->setCurrentRow(row);
}

void TCataloguePanel::FillCodes(const std::string& name) {
  const TProgramChange change(selecting_);
  ListBox16->clear();
  // Only the first catalogue entry with that name is used; a name not in the catalogue leaves the
  // codes list empty.
  for (const TRstpltData& entry : doc_.Catalogue) {
    if (entry.Name == name) {
      ListBox16->addItems(ToItems(SortedCodeTexts(entry.Codes)));
      break;
    }
  }
  // No code is left picked, so PickCode later falls back to the first one.
  ListBox16->setCurrentRow(-1);
}

void TCataloguePanel::PickName() {
  if (ListBox11->currentRow() < 0) return;
  // Copies the picked name into Edit1 (which also runs Edit1Change) and then lists that name's
  // codes.
  Edit1->setText(ListBox11->currentItem()->text());
  FillCodes(ToStdString(Edit1->text()));
}

void TCataloguePanel::PickCode() {
  if (ListBox11->currentRow() < 0) return;
  if (ListBox16->count() == 0) return;
  // With no code picked, the first one is taken silently, so Edit1 always gets both a name and a
  // code.
  if (ListBox16->currentRow() < 0) SelectSilently(ListBox16, 0);
  // The name and code are joined by three spaces, e.g. "p   120010000".
  Edit1->setText(ListBox11->currentItem()->text() + QStringLiteral("   ") +
                 ListBox16->currentItem()->text());
}

void TCataloguePanel::FindTypedVariable() {
  const TSearchKey key = SplitSearchText(ToStdString(Edit1->text()));
  // Each list moves to the row that FirstNotLess finds for its part of the typed text, without
  // running the row handlers.
  SelectSilently(ListBox11, FirstNotLess(ItemTexts(ListBox11), key.Name));
  SelectSilently(ListBox16, FirstNotLess(ItemTexts(ListBox16), key.Code));
}

void TCataloguePanel::Edit1KeyDown(int key, bool shift) {
  // Shift with an arrow moves in the names; a plain arrow moves in the codes.
  QListWidget* list = shift ? ListBox11 : ListBox16;
  const int row = list->currentRow();
  int target = -1;
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    emit ItemWanted();
    return;
  } else if (key == Qt::Key_Up && row > 0) {
    // Moves stop at the ends: Up on row 0, or Down on the last row, leaves target at −1 and
    // nothing happens. With no current row (−1), Down picks row 0.
    target = row - 1;
  } else if (key == Qt::Key_Down && row < list->count() - 1) {
    target = row + 1;
  }
  if (target < 0) return;
  SelectSilently(list, target);
  // After the move, Edit1 is rewritten as if the user had clicked the row.
  if (shift) {
    PickName();
  } else {
    PickCode();
  }
}

std::optional<TQuerydata> TCataloguePanel::PickedItem() {
  // Both coefficients must parse, and the services complain when they don't; a name must also be
  // picked, or there is no item.
  const auto multiplier = services_.ParseSingleOrComplain(Edit16);
  if (!multiplier) return std::nullopt;
  const auto addend = services_.ParseSingleOrComplain(Edit17);
  if (!addend) return std::nullopt;
  if (ListBox11->count() == 0 || ListBox11->currentRow() < 0) return std::nullopt;
  // One word that the catalogue lists is a variable of one name (an XTV channel, a MELCOR or
  // SPECTRA variable); any other text is a name and a code as the box has always read it.
  const std::string text = ToStdString(Edit1->text());
  const TSearchKey key = SplitSearchText(text);
  // For example, "voidg" listed exactly in ListBox11 gives an item with an empty code; text with a
  // code, or a word not in the list, goes to QueryItemFromVariableText.
  if (key.Code.empty() && !key.Name.empty() &&
      !ListBox11->findItems(QString::fromStdString(key.Name), Qt::MatchExactly).isEmpty()) {
    return MakeQueryItem(key.Name, "", *multiplier, *addend);
  }
  return QueryItemFromVariableText(text, *multiplier, *addend);
}

bool TCataloguePanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    // The key is handled as a command and then passed on: the base filter's result is returned, so
    // Edit1 still receives the key.
    services_.RunCommand([&] { Edit1KeyDown(key->key(), shift); });
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace telk
