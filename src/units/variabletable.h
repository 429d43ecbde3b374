#pragma once

#include <string>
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

// One entry of the table of the code's plot variables: the name as the variable list writes
// it, what it is (as the program says it) and what its stored value measures (always SI).
struct TVariableInfo {
  std::string_view name;
  std::string_view description;
  TQuantity quantity;
};

// The entry of a variable name (any letter case); null when the table does not know it.
const TVariableInfo* FindVariableInfo(std::string_view name);

// The description of a name, or "нет описания" when the table does not know it.
std::string_view DescribeVariable(std::string_view name);

// The hint of a name: its description and the SI unit it is stored in ("давление в объёме,
// Pa"), or "нет описания".
std::string VariableHint(std::string_view name);

// What a quantity is, in a word or two ("давление"); "безразмерная величина" for a number
// without a unit, empty for a control variable.
std::string_view QuantityName(TQuantity quantity);

// The SI unit in which the file stores a quantity: "-" for a number without a unit, empty
// for a control variable (its unit is what the deck made of it).
std::string_view SiUnit(TQuantity quantity);

}  // namespace telk
