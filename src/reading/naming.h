#pragma once

#include <cstdint>
#include <string>

#include "request/request.h"

namespace telk {

// How a format names its variables: RELAP5's files by a name and a code ("p 345010000"), an
// XTV file's channels by one name ("alpn-10A01"; listed with code 0, the code nobody writes).
enum class TNaming { NameAndCode, NameOnly };

// The item of a catalogue's entry (its name and one of its codes) as the format names it.
TQuerydata CatalogueItem(const std::string& name, int32_t code, TNaming naming);

// A request's items named as files of that naming name them: with NameOnly, the code 0 of an
// item written the old way ("alpn-10A01 0", "alpn-10A01:0") is dropped, so that titles, keys
// and paths carry the channel's name alone. Either way an item matches the same entry.
void NameItemsAs(TNaming naming, TRequest& request);

// The item a column's title names: "p 555010000" (a unit in brackets after it aside) is
// the name p and the code 555010000; a title of one word is a name without a code.
TQuerydata ColumnItem(const std::string& title);

// A column title as titles are compared: words one blank apart, in lower case, a unit in
// brackets at the end left out ("P  10 [bar]" and "p 10" name one variable).
std::string NormalisedTitle(const std::string& title);

}  // namespace telk
