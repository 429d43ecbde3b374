/*
 * Builds the model builder window and keeps its panel in step with the schematic's series.
 * ListBox5 lists doc_.Schematic.Series in order, so a list row is also an index into that vector.
 * Picking a row fills the panel through ShowPickedSeries, and the apply buttons write the panel
 * back into the picked series and emit SchematicChanged. Loading a model file emits
 * SchematicReplaced instead. List changes the program makes itself are done while holding
 * refreshing_, the flag that OnPick is given; the counters show one-based positions of the
 * zero-based values the series store.
 */
#include "ui/Unit4.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "paint/schematicpainter.h"
#include "schematic/modelfile.h"
#include "shell/numbertext.h"
#include "shell/textfile.h"
#include "shell/trim.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {
namespace {

// The arrows of an up-down control beside its edit box, which shows the position.
QSpinBox* UpDown(const char* name, QLineEdit* buddy, int min, int max, int position, bool wrap) {
  auto* spinner = Named<QSpinBox>(name);
  spinner->setRange(min, max);
  spinner->setValue(position);
  spinner->setWrapping(wrap);
  // Only the arrows are meant to show: the spin box is narrow and its own text is transparent,
  // while the buddy edit carries the number.
  spinner->setFixedWidth(18);
  spinner->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; }"));
  // The edit is written here because setValue above ran before the connection existed; afterwards
  // only the spinner writes the edit, and text typed into the edit never moves the spinner.
  buddy->setText(QString::number(position));
  QObject::connect(spinner, &QSpinBox::valueChanged, buddy,
                   [buddy](int value) { buddy->setText(QString::number(value)); });
  return spinner;
}

// Lays the widgets side by side; the layout that adds this row takes it over.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

// The names offered in ComboBox6. Index 20 is voidg, the fallback used by the constructor and by
// ShowPickedSeries, so inserting or reordering names shifts what that index picks.
const QStringList kParameters = {"boron", "floreg", "p",    "quala", "quale",   "quals",
                                 "qwg",   "rho",    "rhof", "rhog",  "sattemp", "sounde",
                                 "tempf", "tempg",  "uf",   "ug",    "vapgen",  "velf",
                                 "velg",  "voidf",  "voidg"};

}  // namespace

TForm4::TForm4(TPageServices& services, QWidget* owner)
    : TToolWindow(owner, QStringLiteral("Построение TELK"), QSize(258, 575)),
      services_(services),
      doc_(services.Document()) {
  setObjectName(QStringLiteral("Form4"));
  move(1000, 100);

  ListBox5 = Named<QListWidget>("ListBox5", this);
  auto glyph = [this](const char* name, const QString& hint, QStyle::StandardPixmap icon) {
    return GlyphButton(name, hint, icon, this);
  };
  BitBtn28 = glyph("BitBtn28", QStringLiteral("Загрузка модели TELK"), QStyle::SP_DirOpenIcon);
  BitBtn29 =
      glyph("BitBtn29", QStringLiteral("Сохранение модели TELK"), QStyle::SP_DialogSaveButton);
  BitBtn10 = glyph("BitBtn10", QStringLiteral("Удалить серию"), QStyle::SP_DialogDiscardButton);
  BitBtn15 = glyph("BitBtn15", QStringLiteral("Удалить все серии"), QStyle::SP_TrashIcon);
  Label44 = Named<QLabel>("Label44", QStringLiteral("Серия такая то"), this);
  Edit11 = Named<QLineEdit>("Edit11", this);
  Button1 = Named<QPushButton>("Button1", QStringLiteral("Применить"), this);
  Edit12 = Named<QLineEdit>("Edit12", this);
  Edit13 = Named<QLineEdit>("Edit13", this);
  Edit23 = Named<QLineEdit>("Edit23", this);
  Edit26 = Named<QLineEdit>("Edit26", this);
  CheckBox2 = Named<QCheckBox>("CheckBox2", QStringLiteral("Прикрепить к :"), this);
  ComboBox1 = Named<QComboBox>("ComboBox1", this);
  ComboBox2 = Named<QComboBox>("ComboBox2", this);
  ComboBox2->addItems({QStringLiteral("от конца"), QStringLiteral("от начала"),
                       QStringLiteral("от конца со сдвигом"),
                       QStringLiteral("от начала со сдвигом")});
  Edit6 = Named<QLineEdit>("Edit6", QStringLiteral("10"), this);
  Edit27 = Named<QLineEdit>("Edit27", this);
  UpDown6 = UpDown("UpDown6", Edit27, 0, 100, 0, false);
  ComboBox6 = Named<QComboBox>("ComboBox6", this);
  ComboBox6->setEditable(true);
  ComboBox6->addItems(kParameters);
  ComboBox6->setCurrentIndex(20);  // voidg
  Edit21 = Named<QLineEdit>("Edit21", this);
  Edit21->setReadOnly(true);
  // Scale position 1..3 with wrapping, so the arrow after 3 gives 1; Edit21 is read-only, so the
  // scale changes only through the arrows.
  UpDown1 = UpDown("UpDown1", Edit21, 1, 3, 1, true);
  Edit9 = Named<QLineEdit>("Edit9", QStringLiteral("0.0"), this);
  Edit10 = Named<QLineEdit>("Edit10", QStringLiteral("1.0"), this);
  Edit5 = Named<QLineEdit>("Edit5", this);
  // Shape position 1..3, starting at 2; this edit stays writable, and ApplyControlsToPickedSeries
  // stores the edit's text, not the spinner's value.
  UpDown3 = UpDown("UpDown3", Edit5, 1, 3, 2, false);
  Edit25 = Named<QLineEdit>("Edit25", this);
  // Size 2..100, starting at 5; as with the shape, Apply stores what Edit25 says, so a typed value
  // outside the spinner's range is stored as typed.
  UpDown5 = UpDown("UpDown5", Edit25, 2, 100, 5, false);
  PaintBox1 = Named<QLabel>("PaintBox1", this);
  PaintBox1->setFixedSize(119, 15);
  PaintBox4 = Named<QLabel>("PaintBox4", this);
  PaintBox4->setFixedSize(22, 22);
  ComboBox3 = Named<QComboBox>("ComboBox3", this);
  Edit19 = Named<QLineEdit>("Edit19", this);
  Edit20 = Named<QLineEdit>("Edit20", this);
  Edit7 = Named<QLineEdit>("Edit7", this);
  ComboBox4 = Named<QComboBox>("ComboBox4", this);
  ComboBox4->addItems({QStringLiteral("к объему"), QStringLiteral("к серии")});
  Button12 = Named<QPushButton>("Button12", QStringLiteral("Применить"), this);
  BitBtn30 = glyph("BitBtn30", QString(), QStyle::SP_ArrowRight);

  // The preview images, once.
  for (int i = 0; i < 3; ++i) {
    // Slot i holds the image for stored value i, which is why ShowPreviews reads slot position −
    // 1.
    ImageList1[static_cast<size_t>(i)] = ScaleStripImage(static_cast<TColourScale>(i), 119, 15);
    ImageList2[static_cast<size_t>(i)] =
        ShapeIconImage(static_cast<TShape>(i), 22, palette().button().color());
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  auto* list = new QGroupBox(QStringLiteral("Список серий"), this);
  auto* listLayout = new QVBoxLayout(list);
  listLayout->addWidget(new QLabel(QStringLiteral("Серии"), list));
  listLayout->addWidget(ListBox5);
  listLayout->addLayout(Row({BitBtn28, BitBtn29, BitBtn10, BitBtn15}));
  // Only the series list gets a stretch factor, so it takes whatever height the other groups
  // leave.
  layout->addWidget(list, 2);

  auto* picked = new QGridLayout;
  picked->addWidget(Label44, 0, 0, 1, 3);
  picked->addWidget(Edit11, 1, 0, 1, 2);
  picked->addWidget(Button1, 1, 2);
  picked->addWidget(Named<QLabel>("Label63", QStringLiteral("Координаты:"), this), 2, 0);
  picked->addWidget(Named<QLabel>("Label22", QStringLiteral("Начало (X, Y)"), this), 3, 0);
  picked->addWidget(Edit12, 3, 1);
  picked->addWidget(Edit13, 3, 2);
  picked->addWidget(Named<QLabel>("Label8", QStringLiteral("Конец (X, Y)"), this), 4, 0);
  picked->addWidget(Edit23, 4, 1);
  picked->addWidget(Edit26, 4, 2);
  picked->addWidget(CheckBox2, 5, 0);
  picked->addWidget(ComboBox1, 5, 1, 1, 2);
  picked->addWidget(ComboBox2, 6, 0, 1, 2);
  picked->addWidget(Edit6, 6, 2);
  picked->addLayout(Row({Edit27, UpDown6}), 7, 2);
  layout->addLayout(picked);

  auto* look = new QGroupBox(QStringLiteral("Параметры отображения"), this);
  auto* lookLayout = new QGridLayout(look);
  lookLayout->addWidget(new QLabel(QStringLiteral("Отображать:"), look), 0, 0);
  lookLayout->addWidget(ComboBox6, 0, 1, 1, 2);
  lookLayout->addWidget(new QLabel(QStringLiteral("Шкала"), look), 1, 0);
  lookLayout->addLayout(Row({Edit21, UpDown1}), 1, 1);
  lookLayout->addWidget(PaintBox1, 1, 2);
  lookLayout->addWidget(new QLabel(QStringLiteral("Мин"), look), 2, 0);
  lookLayout->addWidget(Edit9, 2, 1, 1, 2);
  lookLayout->addWidget(new QLabel(QStringLiteral("Макс"), look), 3, 0);
  lookLayout->addWidget(Edit10, 3, 1, 1, 2);
  lookLayout->addWidget(new QLabel(QStringLiteral("Вид"), look), 4, 0);
  lookLayout->addLayout(Row({Edit5, UpDown3}), 4, 1);
  lookLayout->addWidget(PaintBox4, 4, 2);
  lookLayout->addWidget(new QLabel(QStringLiteral("Размер"), look), 5, 0);
  lookLayout->addLayout(Row({Edit25, UpDown5}), 5, 1);
  layout->addWidget(look);

  auto* volumes = new QGroupBox(QStringLiteral("Составные объемы"), this);
  auto* volumeLayout = new QGridLayout(volumes);
  volumeLayout->addWidget(ComboBox3, 0, 0, 1, 2);
  volumeLayout->addWidget(new QLabel(QStringLiteral("Вектор (dX, dY)"), volumes), 1, 0, 1, 2);
  volumeLayout->addWidget(Edit19, 2, 0);
  volumeLayout->addWidget(Edit20, 2, 1);
  volumeLayout->addWidget(new QLabel(QStringLiteral("Демонстрируемый параметр:"), volumes), 3, 0, 1,
                          2);
  volumeLayout->addWidget(Edit7, 4, 0);
  volumeLayout->addWidget(ComboBox4, 4, 1);
  volumeLayout->addWidget(Button12, 5, 0);
  volumeLayout->addWidget(BitBtn30, 5, 1);
  layout->addWidget(volumes);

  // The window starts detached: the coordinate edits are enabled and the attachment controls
  // disabled.
  SetAttachmentControls(false);
  // Shows the previews for the counters' start positions, scale 1 and shape 2.
  ShowPreviews();
  for (QLineEdit* edit : findChildren<QLineEdit*>()) ShowWholeText(edit);

  // List picks are passed along with refreshing_, which RefreshSeriesList and PickVolume hold
  // while they change the list themselves.
  OnPick(ListBox5, services_.Command([this] { ListBox5Click(); }), &refreshing_);
  connect(Button1, &QPushButton::clicked, this, services_.Command([this] { Button1Click(); }));
  connect(CheckBox2, &QCheckBox::clicked, this, services_.Command([this] { CheckBox2Click(); }));
  connect(ComboBox3, &QComboBox::activated, this, services_.Command([this] { ComboBox3Change(); }));
  connect(BitBtn10, &QToolButton::clicked, this, services_.Command([this] { BitBtn10Click(); }));
  connect(BitBtn15, &QToolButton::clicked, this, services_.Command([this] { BitBtn15Click(); }));
  connect(BitBtn28, &QToolButton::clicked, this, services_.Command([this] { BitBtn28Click(); }));
  connect(BitBtn29, &QToolButton::clicked, this, services_.Command([this] { BitBtn29Click(); }));
  connect(Button12, &QPushButton::clicked, this, services_.Command([this] { Button12Click(); }));
  // The previews follow the arrows directly, not through services_.Command.
  connect(UpDown1, &QSpinBox::valueChanged, this, [this] { ShowPreviews(); });
  connect(UpDown3, &QSpinBox::valueChanged, this, [this] { ShowPreviews(); });
}

// Both read the spinners, so they give one-based positions, not stored values.
int TForm4::ShapeSetting() const { return UpDown3->value(); }
int TForm4::SizeSetting() const { return UpDown5->value(); }

void TForm4::ShowPreviews() {
  // Position 1..3 maps to image 0..2; the clamp puts any value outside that range on the nearest
  // image.
  PaintBox1->setPixmap(
      QPixmap::fromImage(ImageList1[static_cast<size_t>(std::clamp(UpDown1->value() - 1, 0, 2))]));
  PaintBox4->setPixmap(
      QPixmap::fromImage(ImageList2[static_cast<size_t>(std::clamp(UpDown3->value() - 1, 0, 2))]));
}

// An attached series is placed by AttachSeries in Apply, not by typed coordinates, so attaching
// enables the target, mode and shift controls and disables the four coordinate edits; detaching
// does the reverse.
void TForm4::SetAttachmentControls(bool attached) {
  for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, Edit27, Edit6, UpDown6})
    w->setEnabled(attached);
  for (QWidget* w : {Edit12, Edit13, Edit23, Edit26}) w->setEnabled(!attached);
}

void TForm4::RefreshSeriesList(int pick) {
  // refreshing_ is held for the whole refill, so clearing and re-adding rows is not taken as the
  // user's pick.
  const TProgramChange change(refreshing_);
  ListBox5->clear();
  // Rows follow Schematic.Series in order; PickedSeries relies on this when it uses a row as an
  // index.
  for (const auto& series : doc_.Schematic.Series) ListBox5->addItem(ToQString(series->Name));
  // A pick outside 0..count−1, such as −1, leaves no row current after the clear.
  if (pick >= 0 && pick < ListBox5->count()) ListBox5->setCurrentRow(pick);
}

void TForm4::PickVolume(int series, int volume) {
  if (series < 0 || series >= ListBox5->count()) return;
  {
    // The row is set while refreshing_ is held, so the list's handler does not run;
    // ShowPickedSeries is then called once, directly.
    const TProgramChange change(refreshing_);
    ListBox5->setCurrentRow(series, QItemSelectionModel::ClearAndSelect);
  }
  ShowPickedSeries();
  // ShowPickedSeries has just refilled ComboBox3 from the series' volumes, so the index is checked
  // against that fresh list. setCurrentIndex does not emit activated, hence the direct call below.
  if (volume < 0 || volume >= ComboBox3->count()) return;
  ComboBox3->setCurrentIndex(volume);
  ShowPickedVolumeVector();
}

TSeries* TForm4::PickedSeries() const {
  const int row = ListBox5->currentRow();
  // A current row is not enough: the item must also be selected and the row must exist in the
  // schematic. A deselected list, or one longer than the schematic, yields nullptr.
  if (row < 0 || row >= doc_.Schematic.Count() || !ListBox5->item(row)->isSelected())
    return nullptr;
  return doc_.Schematic.Series[static_cast<size_t>(row)].get();
}

void TForm4::ShowPickedSeries() {
  const char sep = LocaleDecimalSeparator();
  auto real = [sep](double value) { return ToQString(FormatReal(value, sep)); };
  ComboBox3->clear();
  ComboBox1->clear();
  // Every edit is first blanked to a single space, so when no series is picked the panel keeps no
  // values of the last one.
  for (QLineEdit* edit : {Edit11, Edit12, Edit13, Edit23, Edit26, Edit19, Edit20})
    edit->setText(QStringLiteral(" "));
  // The attach-target list holds every series name, the picked one included.
  for (const auto& series : doc_.Schematic.Series) ComboBox1->addItem(ToQString(series->Name));
  ResolveAttachments(doc_.Schematic);

  TSeries* s = PickedSeries();
  // With nothing picked, the label goes back to its placeholder and the rest of the panel stays
  // blank.
  if (s == nullptr) {
    Label44->setText(QStringLiteral("Серия такая то"));
    return;
  }
  Label44->setText(QStringLiteral("Серия ") + ToQString(s->Name));
  Edit11->setText(ToQString(s->Name));
  Edit12->setText(real(s->StartX));
  Edit13->setText(real(s->StartY));
  Edit23->setText(real(s->EndX));
  Edit26->setText(real(s->EndY));
  ComboBox6->setEditText(ToQString(s->Parameter));
  const bool attached = s->AttachedTo != nullptr;
  CheckBox2->setChecked(attached);
  SetAttachmentControls(attached);
  if (attached) {
    ComboBox1->setCurrentText(ToQString(s->AttachedTo->Name));
    // A negative stored mode is turned into FromEnd in the series itself; the clamp keeps the
    // index within the four entries of ComboBox2.
    if (Stored(s->AttachMode) < 0) s->AttachMode = TAttachMode::FromEnd;
    ComboBox2->setCurrentIndex(std::clamp(Stored(s->AttachMode), 0, 3));
    Edit6->setText(QString::number(s->Shift));
  }
  // The stored name is matched exactly and case-sensitively; a name not in kParameters puts the
  // box on voidg (index 20), replacing the text set above.
  const int parameter =
      ComboBox6->findText(ToQString(s->Parameter), Qt::MatchFixedString | Qt::MatchCaseSensitive);
  ComboBox6->setCurrentIndex(parameter >= 0 ? parameter : 20);
  // The counters show positions from 1.
  UpDown1->setValue(Stored(s->ColourScale) + 1);
  // The edit is written as well: if the counter already held this value, setValue emits no change
  // and the buddy would keep its old text.
  Edit21->setText(QString::number(Stored(s->ColourScale) + 1));
  Edit9->setText(real(s->RangeMin));
  Edit10->setText(real(s->RangeMax));
  UpDown3->setValue(Stored(s->Shape) + 1);
  Edit5->setText(QString::number(Stored(s->Shape) + 1));
  UpDown5->setValue(s->Size);
  Edit25->setText(QString::number(s->Size));
  // Called directly, since the spinner signals fire only when the value changes.
  ShowPreviews();
  for (const TVol& volume : s->Volumes) {
    // Each volume is listed as its component and volume numbers, e.g. component 120 volume 3 gives
    // "120 3"; the combo index is the index into Volumes.
    ComboBox3->addItem(QString::number(volume.ComponentNumber) + ' ' +
                       QString::number(volume.VolumeNumber));
  }
}

void TForm4::ApplyControlsToPickedSeries() {
  TSeries* s = PickedSeries();
  if (s == nullptr) return;
  // The row is saved before the refresh so that the renamed series stays picked.
  const int row = ListBox5->currentRow();
  s->Name = std::string(Trim(ToStdString(Edit11->text())));
  // The list is refilled at once so its row shows the new name, which ShowPickedVolumeVector
  // compares with Edit11.
  RefreshSeriesList(row);
  // Text that does not parse falls back: integers to the given default, reals to 1.0.
  auto integer = [](const QLineEdit* edit, int fallback) {
    return ParseInt(ToStdString(edit->text())).value_or(fallback);
  };
  const char sep = LocaleDecimalSeparator();
  auto real = [sep](const QLineEdit* edit) {
    return ParseReal(ToStdString(edit->text()), sep).value_or(1.0);
  };
  // The edits hold one-based positions: "2" stores 1, and an empty or unparsable edit gives 1,
  // which stores 0.
  s->ColourScale = static_cast<TColourScale>(integer(Edit21, 1) - 1);
  s->Shape = static_cast<TShape>(integer(Edit5, 1) - 1);
  s->Size = integer(Edit25, 1);
  s->RangeMin = real(Edit9);
  s->RangeMax = real(Edit10);
  s->Parameter = ToStdString(ComboBox6->currentText());
  // The attachment is cleared before the checkbox decides, so an unchecked box detaches the
  // series.
  s->AttachedTo = nullptr;
  if (CheckBox2->isChecked()) {
    // The mode is ComboBox2's index and the shift is Edit6's integer (0 if unparsable). The redraw
    // follows only when AttachSeries returns true, and in either case the typed coordinates are
    // not read.
    if (AttachSeries(doc_.Schematic, *s, ToStdString(ComboBox1->currentText()),
                     static_cast<TAttachMode>(ComboBox2->currentIndex()), integer(Edit6, 0))) {
      emit SchematicChanged();
    }
    return;
  }
  // The name and look are already stored when a coordinate fails to parse; the complaint only
  // skips the start point and the redraw. The end edits are never stored back.
  const auto x = services_.ParseNumberOrComplain(Edit12);
  if (!x) return;
  const auto y = services_.ParseNumberOrComplain(Edit13);
  if (!y) return;
  s->StartX = *x;
  s->StartY = *y;
  UpdateSeries(*s);
  emit SchematicChanged();
}

void TForm4::AttachOrDetachPickedSeries() {
  // Attaching needs another series, so with zero or one series in the list the check is undone at
  // once.
  if (ListBox5->count() <= 1) {
    CheckBox2->setChecked(false);
    return;
  }
  const bool attached = CheckBox2->isChecked();
  SetAttachmentControls(attached);
  if (attached) {
    // The default target is the series above the picked one; for the first row (−1) index 1 is
    // used. Row 3 gives 2, and row 0 gives 1.
    const int before = ListBox5->currentRow() - 1;
    ComboBox1->setCurrentIndex(before >= 0 ? before : 1);
  }
}

void TForm4::ShowPickedVolumeVector() {
  const TSeries* s = PickedSeries();
  const int volume = ComboBox3->currentIndex();
  // The vector is shown only while Edit11 shows the same name as the picked row, so an unapplied
  // rename in Edit11 stops it. A non-null series means the current item exists.
  if (s == nullptr || Edit11->text() != ListBox5->currentItem()->text()) return;
  if (volume < 0 || static_cast<size_t>(volume) >= s->Volumes.size()) return;
  const char sep = LocaleDecimalSeparator();
  Edit19->setText(ToQString(FormatReal(s->Volumes[static_cast<size_t>(volume)].DX, sep)));
  Edit20->setText(ToQString(FormatReal(s->Volumes[static_cast<size_t>(volume)].DY, sep)));
}

void TForm4::StorePickedVolumeVector() {
  TSeries* s = PickedSeries();
  const int volume = ComboBox3->currentIndex();
  if (s == nullptr || volume < 0 || static_cast<size_t>(volume) >= s->Volumes.size()) return;
  // Both numbers must parse before anything changes, so a bad dY leaves the old vector as it was.
  const auto dx = services_.ParseNumberOrComplain(Edit19);
  if (!dx) return;
  const auto dy = services_.ParseNumberOrComplain(Edit20);
  if (!dy) return;
  TVol& v = s->Volumes[static_cast<size_t>(volume)];
  v.DX = *dx;
  v.DY = *dy;
  // The length follows the new vector: dX 3 and dY 4 give 5.
  v.Length = std::sqrt(v.DX * v.DX + v.DY * v.DY);
  v.TrueRise.reset();  // the user's vector is the volume's own
  UpdateSeries(*s);
  emit SchematicChanged();
}

void TForm4::DeletePickedSeries() {
  const int row = ListBox5->currentRow();
  if (ListBox5->count() == 0 || row < 0) return;
  // DeleteSeries gets both the row and the name shown in it; only a true result refreshes the list
  // and redraws.
  if (DeleteSeries(doc_.Schematic, row, ToStdString(ListBox5->item(row)->text()))) {
    // The row above becomes picked; deleting row 0 gives −1, so then none is.
    RefreshSeriesList(row - 1);
    ShowPickedSeries();  // the panel shows the series picked now, or none
    emit SchematicChanged();
  }
}

void TForm4::DeleteEverySeries() {
  // There is no check: the redraw is signalled even when the model held no series.
  DeleteAllSeries(doc_.Schematic);
  RefreshSeriesList(-1);
  ShowPickedSeries();  // no series is picked: the panel shows none
  emit SchematicChanged();
}

void TForm4::OpenModelFile() {
  TUserDialogs& dialogs = services_.Dialogs();
  const QString path = dialogs.OpenFileName(QStringLiteral("Открываем файл Типа MODEL"),
                                            ToQString(doc_.Files.ModelFileName));
  // A cancelled dialog returns an empty path and changes nothing.
  if (path.isEmpty()) return;
  // The path is remembered even when it names no file, so the next dialog starts from it.
  doc_.Files.ModelFileName = ToStdString(path);
  if (!QFileInfo(path).isFile()) return;
  std::vector<std::string> notes;
  try {
    // LoadModelFile writes into doc_.Schematic as it reads; the notes it returns are shown after
    // the redraw.
    notes = LoadModelFile(ReadTextFile(doc_.Files.ModelFileName), LocaleDecimalSeparator(),
                          doc_.Schematic);
  } catch (...) {
    RefreshSeriesList(-1);  // the list shows what the model holds, read so far
    throw;
  }
  RefreshSeriesList(-1);
  emit SchematicReplaced();
  if (!notes.empty()) {
    QString text;
    // The notes are joined one per line, and trimmed drops the last newline.
    for (const std::string& note : notes) text += ToQString(note) + '\n';
    dialogs.Message(text.trimmed(), QStringLiteral("Внимание"));
  }
}

void TForm4::SaveModelFile() {
  const QString path = services_.Dialogs().SaveFileName(
      QStringLiteral("Сохраняем в файл типа MODEL"), ToQString(doc_.Files.ModelFileName));
  if (path.isEmpty()) return;
  // Overwriting needs ConfirmOverwrite to agree; a refusal writes nothing.
  if (!services_.ConfirmOverwrite(path)) return;
  WriteTextFile(ToStdString(path), ModelFileLines(doc_.Schematic, LocaleDecimalSeparator()));
  // The name is remembered only after the write, so a write that throws leaves the old name.
  doc_.Files.ModelFileName = ToStdString(path);
}

}  // namespace telk
