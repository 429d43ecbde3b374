#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "request/request.h"
#include "units/filevariables.h"
#include "units/quantitytable.h"
#include "units/variabletable.h"

namespace telk {

// The units values are shown in: SI as the file stores them, British, or the engineering
// units of reports (bar, °C, t/h, kJ/kg, kW/m², MW).
enum class TUnitSystem { Si, British, Engineering };

// "si", "british" or "engineering" (any letter case); nothing for another text.
std::optional<TUnitSystem> UnitSystemFromText(std::string_view text);

TDisplayUnit DisplayUnit(TQuantity quantity, TUnitSystem system);

// The unit an item is shown in: its quantity's in the system when its multiplier and addend
// are left at 1 and 0; none (an empty unit, factor 1) for an item with coefficients of its own
// or a name the table does not know. A variable the file describes (`said`) is known by the
// unit the file gives it: converted when it is a quantity's SI unit, else shown as labelled.
TDisplayUnit ItemDisplayUnit(const TQuerydata& item, TUnitSystem system,
                             const TFileVariables* said = nullptr);

// Shows the request's items in the unit system: an item whose multiplier and addend are left
// at 1 and 0 gets its quantity's conversion; an item with coefficients of its own keeps them
// (its user already converted it) and, like a control variable or a name the table does not
// know, gets no unit. Returns the unit text of each item ("" where none is known, "-" for a
// number without a unit).
std::vector<std::string> ApplyUnitSystem(TRequest& request, TUnitSystem system,
                                         const TFileVariables* said = nullptr);

// The request's items in the unit system (see ApplyUnitSystem), each known by the program's
// table or by what the file says of it (an XTV file's units): the one call every command,
// Python and the window make. Returns the unit text of each item.
std::vector<std::string> ApplyUnitsOfFile(TResultFile& file, TUnitSystem system, TRequest& request);

// The title of a value axis showing the items' curves in the unit system: for curves of one
// variable name its description and unit ("давление в объёме, Pa"), else each quantity with
// its unit ("давление, Pa; температура, K"). An item with coefficients of its own, or one the
// table does not know, says nothing (its unit is not known); empty when nothing is known.
// `byQuantity`: the quantities even for one name — the shorter title, for a small chart.
std::string ValueAxisTitle(const std::vector<TQuerydata>& items, TUnitSystem system,
                           bool byQuantity = false, const TFileVariables* said = nullptr);

// "p 555010000 [bar]": the item's text with its unit, or the text alone without one.
std::string TextWithUnit(std::string_view text, std::string_view unit);

}  // namespace telk
