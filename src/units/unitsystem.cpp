#include "units/unitsystem.h"

#include <algorithm>
#include <cctype>

namespace telk {
namespace {

// Exact definitions of the British units in SI.
constexpr double kPound = 0.45359237;                     // kg
constexpr double kFoot = 0.3048;                          // m
constexpr double kPoundForce = kPound * 9.80665;          // N
constexpr double kPsi = kPoundForce / (0.0254 * 0.0254);  // Pa
constexpr double kBtu = 1055.05585262;                    // J (international table)
constexpr double kRankine = 5.0 / 9.0;                    // K per °F
constexpr double kRevolutionsPerMinute = 2 * 3.14159265358979323846 / 60;  // rad/s

TDisplayUnit British(TQuantity quantity) {
  using enum TQuantity;
  switch (quantity) {
    case Time:
      return {"s", 1, 0};
    case Mass:
      return {"lbm", 1 / kPound, 0};
    case Pressure:
      return {"psia", 1 / kPsi, 0};
    case Temperature:
      return {"°F", 1 / kRankine, -459.67};
    case MassFlow:
      return {"lbm/s", 1 / kPound, 0};
    case Velocity:
      return {"ft/s", 1 / kFoot, 0};
    case Density:
      return {"lbm/ft3", kFoot * kFoot * kFoot / kPound, 0};
    case SpecificEnergy:
      return {"Btu/lbm", kPound / kBtu, 0};
    case HeatFlux:
      return {"Btu/(s*ft2)", kFoot * kFoot / kBtu, 0};
    case HeatTransferCoefficient:
      return {"Btu/(s*ft2*°F)", kFoot * kFoot * kRankine / kBtu, 0};
    case Power:
      return {"Btu/s", 1 / kBtu, 0};
    case VolumetricMassRate:
      return {"lbm/(ft3*s)", kFoot * kFoot * kFoot / kPound, 0};
    case AngularVelocity:
      return {"rpm", 1 / kRevolutionsPerMinute, 0};
    case Torque:
      return {"lbf*ft", 1 / (kPoundForce * kFoot), 0};
    case Reactivity:
      return {"$", 1, 0};
    case None:
      return {"-", 1, 0};
    case AsDefined:
      return {};
  }
  return {};
}

TDisplayUnit Engineering(TQuantity quantity) {
  using enum TQuantity;
  switch (quantity) {
    case Pressure:
      return {"bar", 1e-5, 0};
    case Temperature:
      return {"°C", 1, -273.15};
    case MassFlow:
      return {"t/h", 3.6, 0};
    case SpecificEnergy:
      return {"kJ/kg", 1e-3, 0};
    case HeatFlux:
      return {"kW/m2", 1e-3, 0};
    case HeatTransferCoefficient:
      return {"kW/(m2*K)", 1e-3, 0};
    case Power:
      return {"MW", 1e-6, 0};
    case AngularVelocity:
      return {"rpm", 1 / kRevolutionsPerMinute, 0};
    default:
      return {SiUnit(quantity), 1, 0};
  }
}

}  // namespace

std::optional<TUnitSystem> UnitSystemFromText(std::string_view text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "si") return TUnitSystem::Si;
  if (lower == "british") return TUnitSystem::British;
  if (lower == "engineering") return TUnitSystem::Engineering;
  return std::nullopt;
}

TDisplayUnit DisplayUnit(TQuantity quantity, TUnitSystem system) {
  switch (system) {
    case TUnitSystem::British:
      return British(quantity);
    case TUnitSystem::Engineering:
      return Engineering(quantity);
    case TUnitSystem::Si:
      break;
  }
  return {SiUnit(quantity), 1, 0};
}

TDisplayUnit ItemDisplayUnit(const TQuerydata& item, TUnitSystem system) {
  const TVariableInfo* info = FindVariableInfo(item.Name);
  if (info == nullptr || item.Multiplier != 1 || item.Addend != 0) return {};
  return DisplayUnit(info->quantity, system);
}

std::vector<std::string> ApplyUnitSystem(TRequest& request, TUnitSystem system) {
  std::vector<std::string> units;
  units.reserve(request.RequestItems.size());
  for (TQuerydata& item : request.RequestItems) {
    const TDisplayUnit shown = ItemDisplayUnit(item, system);
    item.UnitFactor = shown.factor;
    item.UnitOffset = shown.offset;
    units.emplace_back(shown.unit);
  }
  return units;
}

std::string ValueAxisTitle(const std::vector<TQuerydata>& items, TUnitSystem system,
                           bool byQuantity) {
  std::vector<std::string> parts;
  const auto add = [&](std::string part) {
    if (!part.empty() && std::find(parts.begin(), parts.end(), part) == parts.end()) {
      parts.push_back(std::move(part));
    }
  };
  const bool oneName = !byQuantity && !items.empty() &&
                       std::all_of(items.begin(), items.end(), [&](const TQuerydata& item) {
                         return item.Name == items.front().Name;
                       });
  for (const TQuerydata& item : items) {
    const TVariableInfo* info = FindVariableInfo(item.Name);
    const std::string_view unit = ItemDisplayUnit(item, system).unit;
    if (unit.empty()) continue;
    std::string part(oneName ? info->description : QuantityName(info->quantity));
    if (!unit.empty() && unit != "-") part += ", " + std::string(unit);
    add(std::move(part));
  }
  std::string title;
  for (const std::string& part : parts) title += (title.empty() ? "" : "; ") + part;
  return title;
}

std::string TextWithUnit(std::string_view text, std::string_view unit) {
  std::string result(text);
  if (!unit.empty()) {
    result += " [";
    result += unit;
    result += ']';
  }
  return result;
}

}  // namespace telk
