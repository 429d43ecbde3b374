#pragma once

#include "request/request.h"
#include "shell/textfile.h"

namespace telk {

// The request as a RELAP5 strip-run deck: the variables on cards 1001, 1002, ..., the time
// window and each item's coefficients in comment lines.
TextLines RequestFileLines(const TRequest& request, char decimalSeparator);

// Reads a request file into the request: the items are appended, the time window replaced
// (the shift as written). Returns false when the file has no title line ("=..."): the
// request is unchanged then. Numbers read with a point or a comma, whatever the locale.
//
// Strip decks written by RELAP5 users read too: without the program's time line the
// request keeps its time window, and an item without a coefficient line (or whose comment
// does not begin with a number) gets 1 and 0. A time line or a coefficient line whose
// numbers do not all read throws Error with the conversion message; the items read before
// it stay in the request.
bool ReadRequestFile(const TextLines& lines, char decimalSeparator, TRequest& request);

}  // namespace telk
