/*
 * Holds one constant row per quantity with its name, the SI unit the files store it in, and its
 * British and engineering display units, each as a factor and offset applied as shown = stored ·
 * factor + offset. Lookups scan the rows in order for the quantity and hand out its row, name or
 * SI unit.
 */
#include "units/quantitytable.h"

#include <array>

namespace telk {
namespace {

// Exact definitions of the British units in SI.
constexpr double kPound = 0.45359237;                     // kg
constexpr double kFoot = 0.3048;                          // m
// A pound-force is a pound of mass under standard gravity, so kPsi is one pound-force over a
// square inch, about 6894.76 Pa; the British factor 1/kPsi shows 1e5 Pa as about 14.5 psia.
constexpr double kPoundForce = kPound * 9.80665;          // N
constexpr double kPsi = kPoundForce / (0.0254 * 0.0254);  // Pa
constexpr double kBtu = 1055.05585262;                    // J (international table)
// One °F step is 5/9 K, so the British factor 1/kRankine = 1.8 with offset -459.67 shows 300 K as
// 540 - 459.67 = 80.33 °F, and the engineering row shows it as 300 - 273.15 = 26.85 °C.
constexpr double kRankine = 5.0 / 9.0;                    // K per °F
// One revolution is 2π rad in 60 s, so 1 rad/s shows as about 9.55 rpm in both the British and the
// engineering column.
constexpr double kRevolutionsPerMinute = 2 * 3.14159265358979323846 / 60;  // rad/s

using enum TQuantity;

// clang-format off
constexpr std::array<TQuantityRow, 17> kQuantities = {{
  // quantity, name, SI unit, British, engineering
  {None, "безразмерная величина", "-", {"-", 1, 0}, {"-", 1, 0}},
  {Time, "время", "s", {"s", 1, 0}, {"s", 1, 0}},
  {Mass, "масса", "kg", {"lbm", 1 / kPound, 0}, {"kg", 1, 0}},
  {Pressure, "давление", "Pa", {"psia", 1 / kPsi, 0}, {"bar", 1e-5, 0}},
  {Temperature, "температура", "K", {"°F", 1 / kRankine, -459.67}, {"°C", 1, -273.15}},
  {MassFlow, "массовый расход", "kg/s", {"lbm/s", 1 / kPound, 0}, {"t/h", 3.6, 0}},
  {Velocity, "скорость", "m/s", {"ft/s", 1 / kFoot, 0}, {"m/s", 1, 0}},
  {Density, "плотность", "kg/m3", {"lbm/ft3", kFoot * kFoot * kFoot / kPound, 0},
   {"kg/m3", 1, 0}},
  {SpecificEnergy, "удельная энергия", "J/kg", {"Btu/lbm", kPound / kBtu, 0},
   {"kJ/kg", 1e-3, 0}},
  {HeatFlux, "тепловой поток", "W/m2", {"Btu/(s*ft2)", kFoot * kFoot / kBtu, 0},
   {"kW/m2", 1e-3, 0}},
  {HeatTransferCoefficient, "коэффициент теплоотдачи", "W/(m2*K)",
   {"Btu/(s*ft2*°F)", kFoot * kFoot * kRankine / kBtu, 0}, {"kW/(m2*K)", 1e-3, 0}},
  {Power, "мощность", "W", {"Btu/s", 1 / kBtu, 0}, {"MW", 1e-6, 0}},
  {VolumetricMassRate, "интенсивность парообразования", "kg/(m3*s)",
   {"lbm/(ft3*s)", kFoot * kFoot * kFoot / kPound, 0}, {"kg/(m3*s)", 1, 0}},
  {AngularVelocity, "угловая скорость", "rad/s", {"rpm", 1 / kRevolutionsPerMinute, 0},
   {"rpm", 1 / kRevolutionsPerMinute, 0}},
  {Torque, "момент", "N*m", {"lbf*ft", 1 / (kPoundForce * kFoot), 0}, {"N*m", 1, 0}},
  {Reactivity, "реактивность", "$", {"$", 1, 0}, {"$", 1, 0}},
  {AsDefined, "", "", {}, {}},
}};
// clang-format on

}  // namespace

// The AsDefined row stands last, so the fallback to back() gives the control-variable row with its
// empty name and units.
const TQuantityRow& QuantityRow(TQuantity quantity) {
  for (const TQuantityRow& row : kQuantities) {
    if (row.quantity == quantity) return row;
  }
  return kQuantities.back();  // not reached: every quantity has its row
}

std::string_view QuantityName(TQuantity quantity) { return QuantityRow(quantity).name; }

std::string_view SiUnit(TQuantity quantity) { return QuantityRow(quantity).si; }

}  // namespace telk
