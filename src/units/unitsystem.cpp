/*
 * Turns a quantity and a unit system into a display unit, decides each request item's unit from
 * what the file says of it or else from the program's table, writes that conversion into the
 * item's UnitFactor and UnitOffset, and builds axis titles and labels from the units. Known,
 * ItemDisplayUnit and ApplyUnitSystem form one path: the file's note first, the table second, and
 * an item with a multiplier or addend of its own drops out with an empty unit.
 */
#include "units/unitsystem.h"

#include <algorithm>
#include <cctype>

namespace telk {
std::optional<TUnitSystem> UnitSystemFromText(std::string_view text) {
  std::string lower;
  // Each byte goes through unsigned char so bytes above 127 never reach tolower as negative
  // values; "SI", "Si" and "si" all give Si.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "si") return TUnitSystem::Si;
  if (lower == "british") return TUnitSystem::British;
  if (lower == "engineering") return TUnitSystem::Engineering;
  return std::nullopt;
}

TDisplayUnit DisplayUnit(TQuantity quantity, TUnitSystem system) {
  const TQuantityRow& row = QuantityRow(quantity);
  switch (system) {
    case TUnitSystem::British:
      return row.british;
    case TUnitSystem::Engineering:
      return row.engineering;
    case TUnitSystem::Si:
      break;
  }
  // SI needs no conversion: the stored value is shown under the row's SI unit with factor 1 and
  // offset 0.
  return {row.si, 1, 0};
}

namespace {

// What is known of a variable: the file's word where it said one, else the program's table.
struct TKnown {
  std::string_view description;
  std::optional<TQuantity> quantity;
  std::string_view unit;  // as the file labels it, for a unit the program does not convert
};

std::optional<TKnown> Known(std::string_view name, const TFileVariables* said) {
  if (said != nullptr) {
    // The file's note is taken before the table, so a channel named like a table variable gets the
    // file's description and unit.
    if (const TFileVariable* variable = said->Find(name)) {
      return TKnown{variable->description, variable->quantity, variable->unit};
    }
  }
  if (const TVariableInfo* info = FindVariableInfo(name)) {
    return TKnown{info->description, info->quantity, {}};
  }
  return std::nullopt;
}

}  // namespace

TDisplayUnit ItemDisplayUnit(const TQuerydata& item, TUnitSystem system,
                             const TFileVariables* said) {
  const std::optional<TKnown> known = Known(item.Name, said);
  // A multiplier such as 1e-6 of the user's own gives the default unit: empty text, factor 1 and
  // offset 0, so the value is shown as the user's coefficients made it.
  if (!known || item.Multiplier != 1 || item.Addend != 0) return {};
  // A file unit that is no quantity's SI unit, such as "m2", is shown under the file's own label
  // without conversion.
  if (!known->quantity) return {known->unit, 1, 0};
  return DisplayUnit(*known->quantity, system);
}

std::vector<std::string> ApplyUnitSystem(TRequest& request, TUnitSystem system,
                                         const TFileVariables* said) {
  std::vector<std::string> units;
  units.reserve(request.RequestItems.size());
  for (TQuerydata& item : request.RequestItems) {
    const TDisplayUnit shown = ItemDisplayUnit(item, system, said);
    item.UnitFactor = shown.factor;
    item.UnitOffset = shown.offset;
    units.emplace_back(shown.unit);
  }
  return units;
}

std::string ValueAxisTitle(const std::vector<TQuerydata>& items, TUnitSystem system,
                           bool byQuantity, const TFileVariables* said) {
  std::vector<std::string> parts;
  const auto add = [&](std::string part) {
    // Duplicates are dropped, so two pressure curves add a single "давление, Pa".
    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end()) {
      parts.push_back(std::move(part));
    }
  };
  // True only when byQuantity is off and every item has the first item's name; then curves are
  // titled by the description.
  const bool oneName = !byQuantity && !items.empty() &&
                       std::all_of(items.begin(), items.end(), [&](const TQuerydata& item) {
                         return item.Name == items.front().Name;
                       });
  for (const TQuerydata& item : items) {
    const std::string_view unit = ItemDisplayUnit(item, system, said).unit;
    if (unit.empty()) continue;
    // ItemDisplayUnit gives a nonempty unit only for a name Known found, so the optional holds a
    // value here.
    const TKnown known = *Known(item.Name, said);
    // A file that gives a unit but no words (a SPECTRA file) is named by the quantity of
    // the unit, else by the variable's name.
    std::string part(known.quantity && (!oneName || known.description.empty())
                         ? QuantityName(*known.quantity)
                     : known.description.empty() ? std::string_view(item.Name)
                                                 : known.description);
    // A unitless "-" is left off; items p and tempf in SI give "давление, Pa" and "температура,
    // K".
    if (!unit.empty() && unit != "-") part += ", " + std::string(unit);
    add(std::move(part));
  }
  std::string title;
  for (const std::string& part : parts) title += (title.empty() ? "" : "; ") + part;
  return title;
}

std::string TextWithUnit(std::string_view text, std::string_view unit) {
  std::string result(text);
  // An empty unit leaves the text alone; "p" with "bar" gives "p [bar]".
  if (!unit.empty()) {
    result += " [";
    result += unit;
    result += ']';
  }
  return result;
}

}  // namespace telk
