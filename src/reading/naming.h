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

}  // namespace telk
