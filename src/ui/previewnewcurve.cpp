// The preview page's "Новая кривая…": a column of the data table worked out from its columns.
#include <QListWidget>

#include "derived/tablechannel.h"
#include "document/document.h"
#include "shell/error.h"
#include "ui/pageservices.h"
#include "ui/previewpage.h"
#include "ui/qtbridge.h"
#include "ui/userdialogs.h"

namespace telk {

void TPreviewPage::AddWorkedOutColumn() {
  if (doc_.DataTable.DataRows() == 0) {
    throw Error("В таблице данных нет строк: сначала заполните её");
  }
  const std::optional<QString> text = services_.Dialogs().AskText(
      QStringLiteral("Новая кривая"),
      QStringLiteral("Имя = выражение над столбцами таблицы, например\n"
                     "dT = sattemp 555010000 - tempf 555010000, ddt(p 555010000),\n"
                     "smooth(x, 15), integral(x), sum(mflowj 100*), max(httemp *)"),
      QString());
  if (!text || text->trimmed().isEmpty()) return;
  const TNamedExpression channel = ParseNamedExpression(ToStdString(*text));
  // A wrong expression names its place; the table stays as it was. The main window puts the
  // new table in the document and tells every view.
  const size_t columns = doc_.DataTable.ColumnCount();
  emit DataTableMade(WithDerivedColumn(doc_.DataTable, channel));
  if (doc_.DataTable.ColumnCount() == columns) return;  // nobody took it
  RefreshVariableList();
  const int row = ListBox14->count() - 1;
  ListBox14->setCurrentRow(row);
  ClearSeries();
  DrawCurve(row + 1, ListBox14->item(row)->text());
  ShowCurves();
}

}  // namespace telk
