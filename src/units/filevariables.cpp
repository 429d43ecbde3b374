/*
 * Builds, for one request, a lookup of what a result file says of each requested name, and maps a
 * file's unit label to a quantity the program converts. ApplyUnitsOfFile builds that lookup and
 * hands it to ApplyUnitSystem, so channels the file describes get units alongside names the
 * program's table knows.
 */
#include "units/filevariables.h"

#include "shell/lettercase.h"
#include "units/unitsystem.h"

namespace telk {

TFileVariables::TFileVariables(TResultFile& file, const std::vector<TQuerydata>& items) {
  for (const TQuerydata& item : items) {
    // A name requested twice is asked of the file once; the first answer stays.
    if (said_.contains(item.Name)) continue;
    const std::optional<TVariableNote> note = file.Describe(item.Name);
    if (!note) continue;
    // Values of a file in other units than SI are shown as it holds them, under its label.
    said_.emplace(item.Name,
                  TFileVariable{note->Description, note->Unit,
                                note->InSi ? QuantityOfSiUnit(note->Unit) : std::nullopt});
  }
}

const TFileVariable* TFileVariables::Find(std::string_view name) const {
  const auto found = said_.find(name);
  return found == said_.end() ? nullptr : &found->second;
}

std::optional<TQuantity> QuantityOfSiUnit(std::string_view unit) {
  const std::string lower = AsciiLower(std::string(unit));
  // Walks every quantity from None to AsDefined by enum value; the first whose SI unit matches
  // wins, so "PA" gives Pressure and "-" gives None, while AsDefined's empty unit is skipped.
  for (int k = 0; k <= static_cast<int>(TQuantity::AsDefined); ++k) {
    const auto quantity = static_cast<TQuantity>(k);
    const std::string_view si = SiUnit(quantity);
    if (!si.empty() && AsciiLower(std::string(si)) == lower) return quantity;
  }
  return std::nullopt;
}

std::vector<std::string> ApplyUnitsOfFile(TResultFile& file, TUnitSystem system,
                                          TRequest& request) {
  const TFileVariables said(file, request.RequestItems);
  return ApplyUnitSystem(request, system, &said);
}

}  // namespace telk
