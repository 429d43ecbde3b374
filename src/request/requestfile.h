#pragma once

#include "request/request.h"
#include "shell/textfile.h"

namespace telk {

// The request as a RELAP5 strip-run deck: the variables on cards 1001, 1002, ..., the time
// window and each item's coefficients in comment lines.
TextLines RequestFileLines(const TRequest& request, char decimalSeparator);

// Reads a request file into the request: the items are appended, the time window replaced.
// Returns false when the file has no title line ("=..."): the request is unchanged then.
//
// Strip decks written by RELAP5 users read too: without the program's time line the
// request keeps its time window, and an item without a coefficient line (or whose comment
// does not begin with two numbers) gets 1 and 0. So no text in the file stops the reading.
bool ReadRequestFile(const TextLines& lines, char decimalSeparator, TRequest& request);

}  // namespace telk
