#pragma once

#include <string_view>

namespace telk {

// What a plot variable measures; its unit in any unit system follows from it.
enum class TQuantity {
  None,  // a number without a unit: fractions, qualities, counts, flags, ratios
  Time,
  Mass,
  Pressure,
  Temperature,
  MassFlow,
  Velocity,
  Density,
  SpecificEnergy,
  HeatFlux,
  HeatTransferCoefficient,
  Power,
  VolumetricMassRate,  // mass per volume and time
  AngularVelocity,
  Torque,
  Reactivity,  // in dollars
  AsDefined,   // a control variable: whatever the deck made of it
};

// A unit to show a quantity in: shown = stored · factor + offset.
struct TDisplayUnit {
  std::string_view unit;  // "-" for a number without a unit, empty where it is not known
  double factor = 1;
  double offset = 0;
};

// Everything the program knows of a quantity, in one row: a new quantity is a new row, a
// new unit system a new column.
struct TQuantityRow {
  TQuantity quantity;
  std::string_view name;  // "давление"; empty for a control variable
  std::string_view si;    // the unit the files store it in
  TDisplayUnit british;
  TDisplayUnit engineering;  // the units of reports: bar, °C, t/h, kJ/kg, kW/m2, MW
};

// The quantity's row.
const TQuantityRow& QuantityRow(TQuantity quantity);

// What a quantity is, in a word or two ("давление"); "безразмерная величина" for a number
// without a unit, empty for a control variable.
std::string_view QuantityName(TQuantity quantity);

// The SI unit in which the file stores a quantity: "-" for a number without a unit, empty
// for a control variable (its unit is what the deck made of it).
std::string_view SiUnit(TQuantity quantity);

}  // namespace telk
