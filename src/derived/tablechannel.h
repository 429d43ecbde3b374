#pragma once

#include <string>
#include <vector>

#include "derived/namedexpression.h"
#include "table/datatable.h"

namespace telk {

// The names an expression knows the data table's value columns by: "name code" from the two
// header rows, or the name alone for a column without a code (a derived channel).
std::vector<std::string> DataTableColumnNames(const TDataTable& table);

// The data table with one more column at its end, the channel worked out over its columns
// (an edited cell reads as its number, a cell without one as NaN); its header is the name and
// an empty code. Throws TExpressionError for a wrong expression and Error for a name the table
// already has; the table is not changed then.
TDataTable WithDerivedColumn(const TDataTable& table, const TNamedExpression& channel);

}  // namespace telk
