#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "reading/records.h"
#include "request/request.h"

namespace telk {

// The texts of the request's items that no variable list of the file held (`found`, in the
// request's order, as TExtractionResult::itemFound says it), in the request's order.
std::vector<std::string> ItemsNotInFile(const TRequest& request, const std::vector<bool>& found);

// The one wording of variables a file does not hold, for every command, Python and the
// window: "переменной p 7 нет в файле run" for one, "переменных нет в файле run (3): p 7, p 8,
// p 9" for more, the first `named` of them named and then "и ещё N". `sentence` starts it
// with a capital letter.
std::string NotInFileText(const std::string& path, const std::vector<std::string>& items,
                          bool sentence = false, size_t named = SIZE_MAX);

}  // namespace telk
