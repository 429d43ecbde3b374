/*
 * Builds the document's starting tables: the data table with two header rows over one empty row,
 * and the one-cell animation table.
 */
#include "document/document.h"

namespace telk {

TDataTable TDocument::EmptyDataTable(char sep) {
  return TDataTable::FromTexts({{"", ""}, {"", ""}, {"", ""}}, 2, sep);
}

TDataTable TDocument::EmptyAnimationTable(char sep) {
  return TDataTable::FromTexts({{""}}, 0, sep);
}

TDocument::TDocument(char sep)
    : DataTable(EmptyDataTable(sep)), AnimationTable(EmptyAnimationTable(sep)) {}

}  // namespace telk
