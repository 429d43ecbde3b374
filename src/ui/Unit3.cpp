/*
 * Implements the components tool window. It shows the deck tables that OpenDeckFile hands it,
 * lists the components connected to the picked one, and builds schematic series from them into the
 * document's Schematic. Picking a component row fills the inlet and outlet lists from the model's
 * junctions, and clicking a list entry or a junction cell moves the pick to the component at the
 * other end. Every build takes its shape and size from TForm4, refreshes TForm4's series list and
 * ends with SchematicChanged or SchematicReplaced, which the main window turns into a repaint. The
 * picking_ flag, set by TProgramChange around selections the code makes itself, is handed to
 * OnPick together with the grid's click handler.
 */
#include "ui/Unit3.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "deck/componenttable.h"
#include "document/document.h"
#include "results/resultfiles.h"
#include "schematic/builders.h"
#include "schematic/plantlayout.h"
#include "schematic/xtvplant.h"
#include "shell/error.h"
#include "shell/numbertext.h"
#include "ui/Unit4.h"
#include "ui/controls.h"
#include "ui/pageservices.h"
#include "ui/qtbridge.h"
#include "ui/stringgrid.h"
#include "ui/userdialogs.h"

namespace telk {

// builder_ and doc_ are references kept for the window's whole life, so the builder window and the
// services' document must outlive this window.
TForm3::TForm3(TPageServices& services, TForm4& builder, QWidget* owner)
    : TToolWindow(owner, QStringLiteral("Компоненты модели"), QSize(329, 640)),
      services_(services),
      builder_(builder),
      doc_(services.Document()) {
  setObjectName(QStringLiteral("Form3"));
  move(0, 100);

  Label7 = Named<QLabel>("Label7", QStringLiteral("Компоненты с объемами"), this);
  StringGrid4 = Named<TStringGrid>("StringGrid4", this);
  Label11 = Named<QLabel>("Label11", QStringLiteral("Связь компонента"), this);
  ListBox2 = Named<QListWidget>("ListBox2", this);
  ListBox3 = Named<QListWidget>("ListBox3", this);
  Label10 = Named<QLabel>("Label10", QStringLiteral("Компоненты со связями"), this);
  StringGrid5 = Named<TStringGrid>("StringGrid5", this);
  Button3 = Named<QPushButton>("Button3", QStringLiteral("Компонента"), this);
  Button11 = Named<QPushButton>("Button11", QStringLiteral("Связи"), this);
  CheckBox1 = Named<QCheckBox>("CheckBox1", QStringLiteral("Перевернутый"), this);
  CheckBox3 = Named<QCheckBox>("CheckBox3", QStringLiteral("Прекрепить"), this);
  BitBtnWholePlant = Named<QPushButton>("BitBtnWholePlant", QStringLiteral("Вся схема"), this);
  BitBtnWholePlant->setToolTip(QStringLiteral("Построить схему всей установки по связям"));
  CheckBoxWithHeat =
      Named<QCheckBox>("CheckBoxWithHeat", QStringLiteral("с теплоструктурами"), this);
  CheckBoxToScale = Named<QCheckBox>("CheckBoxToScale", QStringLiteral("В масштабе"), this);
  CheckBoxToScale->setToolTip(
      QStringLiteral("Горизонтальные длины в истинном масштабе (иначе укорочены, чтобы схема "
                     "читалась)"));
  LabelStatus = Named<QLabel>("LabelStatus", QString(), this);
  LabelStatus->setWordWrap(true);
  // The counts take two lines in the window's width.
  LabelStatus->setMinimumHeight(LabelStatus->fontMetrics().lineSpacing() * 2 + 2);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("к входу"), this), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("к выходу"), this), 0, 1);
  lists->addWidget(ListBox2, 1, 0);
  lists->addWidget(ListBox3, 1, 1);

  auto* buttons = new QGridLayout;
  buttons->addWidget(Button3, 0, 0);
  buttons->addWidget(CheckBox1, 0, 1);
  buttons->addWidget(CheckBox3, 0, 2);
  buttons->addWidget(Button11, 1, 0);
  buttons->addWidget(BitBtnWholePlant, 2, 0);
  buttons->addWidget(CheckBoxWithHeat, 2, 1);
  buttons->addWidget(CheckBoxToScale, 2, 2);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Label7);
  layout->addWidget(StringGrid4, 3);
  layout->addWidget(Label11);
  layout->addLayout(lists, 1);
  layout->addWidget(Label10);
  layout->addWidget(StringGrid5, 2);
  layout->addLayout(buttons);
  layout->addWidget(LabelStatus);

  // The grids stay hidden until ShowDeckTables has a deck to show.
  StringGrid4->hide();
  StringGrid5->hide();

  // Every handler is wrapped by services_.Command, so an error while building is reported and the
  // window keeps running.
  OnPick(StringGrid4, services_.Command([this] { StringGrid4Click(); }), &picking_);
  connect(ListBox2, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox2Click(); }));
  connect(ListBox3, &QListWidget::itemClicked, this,
          services_.Command([this] { ListBox3Click(); }));
  connect(StringGrid5, &QAbstractItemView::doubleClicked, this,
          services_.Command([this] { StringGrid5DblClick(); }));
  connect(Button3, &QPushButton::clicked, this, services_.Command([this] { Button3Click(); }));
  connect(Button11, &QPushButton::clicked, this, services_.Command([this] { Button11Click(); }));
  connect(BitBtnWholePlant, &QPushButton::clicked, this,
          services_.Command([this] { BitBtnWholePlantClick(); }));
  ListBox2->clear();
  ListBox3->clear();
}

// The picked row's first cell is the component number. Row 0 is the header, and a cell that does
// not parse reads as 0, so either case leaves both lists empty and the label unchanged. Each
// junction touching component n adds its other end to the list for n's side: ListBox3 when n's end
// is an outlet, otherwise ListBox2. For example, a junction from 100 to volume 1 of 200 puts "200
// 1" in one of them when 100 is picked.
void TForm3::ShowConnectionsOfPickedComponent() {
  ListBox2->clear();
  ListBox3->clear();
  const int row = StringGrid4->Row();
  if (row <= 0) return;
  const int32_t n = IntOrZero(StringGrid4->Cell(0, row));
  if (n == 0) return;
  auto item = [](const TComponentEnd& end) {
    return QString::number(end.Component) + QStringLiteral("   ") + QString::number(end.Volume);
  };
  for (const TRelapCompJun& j : doc_.ComponentModel.Junctions) {
    if (j.First.Component == n)
      (IsOutletEnd(j.First) ? ListBox3 : ListBox2)->addItem(item(j.Second));
    if (j.Second.Component == n)
      (IsOutletEnd(j.Second) ? ListBox3 : ListBox2)->addItem(item(j.First));
  }
  Label11->setText(QStringLiteral("Связи компоненты № ") + QString::number(n) +
                   QStringLiteral(" ( ") + ToQString(StringGrid4->Cell(1, row)) +
                   QStringLiteral(" )"));
}

// The search covers every row, the header included, and takes the first row whose number cell
// matches exactly; the row is selected while picking_ is set. If no row matches, the lists are
// refilled for whatever row is current.
void TForm3::PickComponent(const std::string& number) {
  for (int r = 0; r < StringGrid4->RowCount(); ++r) {
    if (StringGrid4->Cell(0, r) == number) {
      const TProgramChange change(picking_);
      StringGrid4->SetRow(r);
      break;
    }
  }
  ShowConnectionsOfPickedComponent();
}

// A list entry reads as the component, then spaces, then the volume: the text before the first
// space is the component to move to, and the rest is the volume on its side, 0 when there is none.
// current is read before PickComponent moves the selection. The chosen junction row belongs to the
// last junction whose one end is current on the list's side and whose other end is the clicked
// component and volume. found + 1 skips the header, and with no match row 1 is selected.
void TForm3::FollowConnection(QListWidget* list, bool outlet) {
  if (list->count() == 0 || list->currentItem() == nullptr) return;
  const int32_t current = IntOrZero(StringGrid4->Cell(0, StringGrid4->Row()));
  const std::string text = ToStdString(list->currentItem()->text());
  const std::string number = text.substr(0, text.find(' '));
  const int32_t side =
      text.find(' ') == std::string::npos ? 0 : IntOrZero(text.substr(text.find(' ')));
  PickComponent(number);
  const int32_t other = IntOrZero(number);
  if (current <= 0 || other <= 0) return;
  const auto& junctions = doc_.ComponentModel.Junctions;
  int found = -1;
  for (size_t j = 0; j < junctions.size(); ++j) {
    const TRelapCompJun& c = junctions[j];
    auto here = [&](const TComponentEnd& end) {
      return end.Component == current && IsOutletEnd(end) == outlet;
    };
    auto there = [&](const TComponentEnd& end) {
      return end.Component == other && end.Volume == side;
    };
    if ((here(c.First) && there(c.Second)) || (here(c.Second) && there(c.First)))
      found = static_cast<int>(j);
  }
  StringGrid5->SetRow(found + 1 > 0 ? found + 1 : 1);
}

void TForm3::FollowInletConnection() { FollowConnection(ListBox2, false); }
void TForm3::FollowOutletConnection() { FollowConnection(ListBox3, true); }

// Only columns 3 and 4 of a data row are followed; the text before the first space names the
// component to pick.
void TForm3::GoToComponentOfClickedCell() {
  const int row = StringGrid5->Row();
  const int column = StringGrid5->currentIndex().column();
  if (StringGrid5->RowCount() <= 1 || row < 1 || (column != 3 && column != 4)) return;
  const std::string cell = StringGrid5->Cell(column, row);
  PickComponent(cell.substr(0, cell.find(' ')));
}

// Nothing is built without a picked row, components, junctions and deck cards, and heat-structure
// rows are skipped here. The settings come from the two check boxes and from the builder's shape
// and size.
void TForm3::AddSeriesOfPickedComponent() {
  const int row = StringGrid4->Row();
  const TComponentModel& model = doc_.ComponentModel;
  if (row <= 0 || model.Components.empty() || model.Junctions.empty() || !doc_.DeckCards) return;
  if (StringGrid4->Cell(2, row) == "HeatStruct") return;
  const std::string number = StringGrid4->Cell(0, row);
  const std::string name = StringGrid4->Cell(1, row);
  try {
    const TBuildSettings settings = {CheckBox1->isChecked(), CheckBox3->isChecked(),
                                     builder_.ShapeSetting(), builder_.SizeSetting()};
    BuildSeriesFromComponent(doc_.Schematic, *doc_.DeckCards, number, name, settings,
                             LocaleDecimalSeparator());
  } catch (...) {
    // A failed build still refreshes the builder's list to the last series before the error goes
    // on.
    builder_.RefreshSeriesList(doc_.Schematic.Count() - 1);  // the series stays, as built so far
    throw;
  }
  builder_.RefreshSeriesList(doc_.Schematic.Count() - 1);
  emit SchematicChanged();
}

// Junction grid row r, after the header, is junctions[r-1]. A series is built only when that
// entry's number equals the row's first cell and its type is HeatStruct, so a grid out of step
// with the model builds nothing; a cell that does not parse gives -1. SchematicChanged is sent
// whenever these checks pass, even if nothing was built.
void TForm3::AddHeatStructureSeries() {
  const int row = StringGrid5->Row();
  const auto& junctions = doc_.ComponentModel.Junctions;
  if (StringGrid5->RowCount() <= 1 || row < 1 || static_cast<size_t>(row) > junctions.size() ||
      !doc_.DeckCards) {
    return;
  }
  const int32_t h = ParseInt(StringGrid5->Cell(0, row)).value_or(-1);
  const TRelapCompJun& entry = junctions[static_cast<size_t>(row - 1)];
  if (entry.Number != h || entry.Type != "HeatStruct") return;
  if (BuildHeatStructureSeries(doc_.Schematic, *doc_.DeckCards, h, entry) != nullptr) {
    builder_.RefreshSeriesList(doc_.Schematic.Count() - 1);
  }
  emit SchematicChanged();
}

// The plant comes from the deck when one with components has been read; otherwise it comes from
// the head of the plot file named in Files, if that is a regular file. An Error from opening the
// file is shown and ends the command, while any other exception passes on. Cancel stops the
// command before anything changes.
void TForm3::LayOutWholePlant() {
  const QString caption = QStringLiteral("Вся схема");
  // Without a deck, an XTV file's head holds the plant: its components and junctions.
  const bool fromDeck = doc_.DeckCards && !doc_.ComponentModel.Components.empty();
  std::optional<TPlant> xtv;
  if (!fromDeck) {
    const std::string& plotFile = doc_.Files.PlotFileName;
    try {
      if (!plotFile.empty() && std::filesystem::is_regular_file(plotFile)) {
        xtv = OpenResultFile(plotFile)->Plant();
      }
    } catch (const Error& error) {
      services_.Dialogs().Message(ToQString(error.what()), caption);
      return;
    }
    if (!xtv) {
      services_.Dialogs().Message(
          QStringLiteral("Сначала прочтите входной файл RELAP5 или выберите файл XTV."), caption);
      return;
    }
  }
  if (doc_.Schematic.Count() > 0) {
    // Да: the new plant instead; Нет: beside the present picture.
    switch (services_.Dialogs().YesNoCancel(QStringLiteral("Заменить текущую схему?"), caption)) {
      case TUserDialogs::TAnswer::Yes:
        DeleteAllSeries(doc_.Schematic);
        break;
      case TUserDialogs::TAnswer::No:
        break;
      case TUserDialogs::TAnswer::Cancel:
        return;
    }
  }
  // The XTV path uses only the to-scale box; the deck path also uses the heat-structure box and
  // the builder's shape and size, with both the inverted and attached flags off.
  const TPlantLayout layout =
      xtv ? BuildXtvPlant(doc_.Schematic, *xtv, CheckBoxToScale->isChecked())
          : BuildWholePlant(doc_.Schematic, doc_.ComponentModel, *doc_.DeckCards,
                            {CheckBoxWithHeat->isChecked(), CheckBoxToScale->isChecked()},
                            {false, false, builder_.ShapeSetting(), builder_.SizeSetting()},
                            LocaleDecimalSeparator());
  // The picture is announced as replaced so that it is fitted again; then the layout summary is
  // set and all warnings are shown together in one message.
  builder_.RefreshSeriesList(doc_.Schematic.Count() - 1);
  emit SchematicReplaced();
  LabelStatus->setText(ToQString(PlantLayoutSummary(layout)));
  QStringList warnings;
  for (const std::string& line : PlantLayoutWarnings(layout)) warnings.append(ToQString(line));
  if (!warnings.isEmpty()) services_.Dialogs().Message(warnings.join('\n'), caption);
}

// Called before a deck is parsed: the component grid keeps its header and one empty row, and the
// junction grid gets the table made from no junctions.
void TForm3::ResetTables() {
  StringGrid4->SetRows({ComponentTableHeader(), {"", "", ""}}, 1);
  StringGrid5->SetRows(MakeJunctionTable({}), 1);
  ListBox2->clear();
  ListBox3->clear();
  Label11->setText(QStringLiteral("Связь компонента"));
}

// Row 1 is selected while picking_ is set, in its own block so that the flag is restored before
// the junction grid is filled. The column widths are set only after the grids are shown, from each
// grid's ClientWidth.
void TForm3::ShowDeckTables(TTableRows components, TTableRows junctions) {
  StringGrid4->SetRows(std::move(components), 1);
  {
    const TProgramChange change(picking_);
    StringGrid4->SetRow(1);
  }
  StringGrid5->SetRows(std::move(junctions), 1);
  StringGrid4->show();
  StringGrid5->show();
  StringGrid4->SetColumnWidths(ComponentTableColumnWidths(StringGrid4->ClientWidth()));
  StringGrid5->SetColumnWidths(JunctionTableColumnWidths(StringGrid5->ClientWidth()));
}

}  // namespace telk
