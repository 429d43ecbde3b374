/*
 * Tests how stored SI values are turned into shown units and how request items get their units, in
 * three groups: the unit table checked through Shown, the variable-name table, and ApplyUnitSystem
 * with ValueAxisTitle. The last group uses units that result files carry themselves. Files the
 * tests read are written into a TempDir, except the shared restart-plot file, whose test is
 * skipped when it is absent.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "results/resultfiles.h"
#include "tempdir.h"
#include "units/unitsystem.h"
#include "units/variabletable.h"
#include "xtvfilebuilder.h"

namespace telk {
namespace {

// The shown value is linear in the stored one: stored times the unit's factor plus its offset. For
// example, the case table expects 15.5e6 Pa to come out as 155 bar in engineering units.
double Shown(double stored, TQuantity quantity, TUnitSystem system) {
  const TDisplayUnit unit = DisplayUnit(quantity, system);
  return stored * unit.factor + unit.offset;
}

TEST(DisplayUnits, ConvertKnownValues) {
  using enum TQuantity;
  // One row of expectations: an SI value, its quantity and system, the unit text DisplayUnit must
  // give, and the shown value within a tolerance.
  struct Case {
    double stored;
    TQuantity quantity;
    TUnitSystem system;
    const char* unit;
    double shown;
    double tolerance;
  };
  // A tolerance of 0 demands an exact result, as for SI pressure, None and AsDefined, which must
  // pass values through unchanged. Looser tolerances match expected values that are rounded, such
  // as 2248.1 psia within 0.05.
  const Case cases[] = {
      {15.5e6, Pressure, TUnitSystem::Engineering, "bar", 155, 1e-12},
      {15.5e6, Pressure, TUnitSystem::British, "psia", 2248.1, 0.05},
      {15.5e6, Pressure, TUnitSystem::Si, "Pa", 15.5e6, 0},
      {600, Temperature, TUnitSystem::Engineering, "°C", 326.85, 1e-12},
      {600, Temperature, TUnitSystem::British, "°F", 620.33, 1e-12},
      {273.15, Temperature, TUnitSystem::British, "°F", 32, 1e-12},
      {1, MassFlow, TUnitSystem::Engineering, "t/h", 3.6, 1e-15},
      {1, MassFlow, TUnitSystem::British, "lbm/s", 2.2046, 5e-5},
      {1, Velocity, TUnitSystem::British, "ft/s", 3.28084, 5e-6},
      {1000, Density, TUnitSystem::British, "lbm/ft3", 62.428, 5e-4},
      {2326, SpecificEnergy, TUnitSystem::British, "Btu/lbm", 1, 1e-4},
      {2.5e6, SpecificEnergy, TUnitSystem::Engineering, "kJ/kg", 2500, 1e-9},
      {1e6, HeatFlux, TUnitSystem::Engineering, "kW/m2", 1000, 1e-9},
      {1e6, HeatFlux, TUnitSystem::British, "Btu/(s*ft2)", 88.055, 5e-4},
      {3e9, Power, TUnitSystem::Engineering, "MW", 3000, 1e-6},
      {1e6, Power, TUnitSystem::British, "Btu/s", 947.817, 5e-4},
      {1e4, HeatTransferCoefficient, TUnitSystem::British, "Btu/(s*ft2*°F)", 0.48919, 5e-5},
      {157.08, AngularVelocity, TUnitSystem::Engineering, "rpm", 1500, 0.01},
      {0.3, None, TUnitSystem::British, "-", 0.3, 0},
      {7, AsDefined, TUnitSystem::Engineering, "", 7, 0},
  };
  for (const Case& c : cases) {
    // Labels a failure with its row's unit text; the AsDefined row's label is empty.
    SCOPED_TRACE(c.unit);
    EXPECT_EQ(DisplayUnit(c.quantity, c.system).unit, c.unit);
    EXPECT_NEAR(Shown(c.stored, c.quantity, c.system), c.shown, c.tolerance);
  }
  // UnitSystemFromText ignores case, since "engineering" in lower case is accepted. An unknown
  // name such as "metric" gives a value that tests false.
  EXPECT_EQ(UnitSystemFromText("British"), TUnitSystem::British);
  EXPECT_EQ(UnitSystemFromText("engineering"), TUnitSystem::Engineering);
  EXPECT_FALSE(UnitSystemFromText("metric"));
}

// The units the code's input manual gives for the plot variables (its SI column).
TEST(VariableTable, UnitsOfTheCommonNamesAsTheManualGivesThem) {
  // Pairs of a plot variable name and the SI unit of its quantity; cntrlvar's unit is empty.
  const std::pair<const char*, const char*> expected[] = {
      {"time", "s"},
      {"dt", "s"},
      {"emass", "kg"},
      {"tmass", "kg"},
      {"p", "Pa"},
      {"pps", "Pa"},
      {"tempf", "K"},
      {"tempg", "K"},
      {"sattemp", "K"},
      {"rho", "kg/m3"},
      {"rhof", "kg/m3"},
      {"rhogj", "kg/m3"},
      {"uf", "J/kg"},
      {"ugj", "J/kg"},
      {"voidg", "-"},
      {"quals", "-"},
      {"q", "W"},
      {"qwg", "W"},
      {"sounde", "m/s"},
      {"velf", "m/s"},
      {"velgj", "m/s"},
      {"mflowj", "kg/s"},
      {"boron", "kg/m3"},
      {"vapgen", "kg/(m3*s)"},
      {"httemp", "K"},
      {"htvat", "K"},
      {"htrnr", "W/m2"},
      {"htchf", "W/m2"},
      {"hthtc", "W/(m2*K)"},
      {"htchfr", "-"},
      {"rktpow", "W"},
      {"rkreac", "$"},
      {"pmpvel", "rad/s"},
      {"cntrlvar", ""},
  };
  for (const auto& [name, unit] : expected) {
    SCOPED_TRACE(name);
    // ASSERT_NE ends the whole test, not just this row, at the first unknown name.
    const TVariableInfo* info = FindVariableInfo(name);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(SiUnit(info->quantity), unit);
    EXPECT_FALSE(info->description.empty());
  }
  // Lookup ignores case and yields the same entry for upper and lower case. Empty and unknown
  // names give nullptr, and DescribeVariable then falls back to its fixed "no description" text.
  EXPECT_EQ(FindVariableInfo("TEMPF"), FindVariableInfo("tempf"));
  EXPECT_EQ(FindVariableInfo("nosuchname"), nullptr);
  EXPECT_EQ(FindVariableInfo(""), nullptr);
  EXPECT_EQ(DescribeVariable("nosuchname"), "нет описания");
  EXPECT_NE(DescribeVariable("cntrlvar").find("входном файле"), std::string_view::npos);
}

TEST(VariableTable, KnowsEveryNameOfTheSharedRunsVariableList) {
  const std::filesystem::path path =
      std::filesystem::path(TELK_SHARED_DIR) / "rstplt" / "lm_pwr_rstplt.bin";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no shared restart-plot file at " << path;
  // Catalogue's result is checked before it is dereferenced; each of its names must be in the
  // variable table.
  const auto catalogue = OpenResultFile(path)->Catalogue();
  ASSERT_TRUE(catalogue);
  for (const TRstpltData& entry : *catalogue) {
    EXPECT_NE(FindVariableInfo(entry.Name), nullptr) << entry.Name;
  }
}

TEST(ApplyUnitSystem, ConvertsOnlyItemsLeftAsStored) {
  TRequest request;
  // Only items still at factor 1 and offset 0 are converted. The second item's 1e6 factor and the
  // third's -273.15 offset are kept, and those items get an empty unit.
  request.RequestItems = {MakeQueryItem("p", "555010000", 1, 0),
                          MakeQueryItem("p", "555020000", 1e6f, 0),
                          MakeQueryItem("tempf", "555010000", 1, -273.15f),
                          MakeQueryItem("voidg", "555010000", 1, 0),
                          MakeQueryItem("cntrlvar", "7", 1, 0),
                          MakeQueryItem("mystery", "1", 1, 0)};
  const std::vector<std::string> units = ApplyUnitSystem(request, TUnitSystem::Engineering);
  // One unit text per request item, in order. voidg gets "-" with factor 1, while cntrlvar and the
  // unknown "mystery" get "".
  EXPECT_EQ(units, (std::vector<std::string>{"bar", "", "", "-", "", ""}));
  EXPECT_EQ(request.RequestItems[0].UnitFactor, 1e-5);
  for (size_t k = 1; k < request.RequestItems.size(); ++k) {
    EXPECT_EQ(request.RequestItems[k].UnitFactor, 1) << k;
    EXPECT_EQ(request.RequestItems[k].UnitOffset, 0) << k;
  }
  // A unit is appended in brackets; an empty unit leaves the text as it is.
  EXPECT_EQ(TextWithUnit("p 555010000", "bar"), "p 555010000 [bar]");
  EXPECT_EQ(TextWithUnit("mystery 1", ""), "mystery 1");
}

// A file that labels its own variables (an XTV file): a label that is a quantity's SI unit is
// converted as the program's own variables are, another is shown as the file labels it; a
// file in the code's English units is shown as it holds its values.
TEST(ApplyUnitSystem, UnitsAFileGivesItsOwnVariables) {
  // SI labels are matched without regard to case ("pa", "w/m2"). Labels that are no quantity's
  // unit, and the empty label, give nullopt.
  const std::vector<std::pair<std::string, std::optional<TQuantity>>> labels = {
      {"pa", TQuantity::Pressure},   {"K", TQuantity::Temperature},
      {"kg/m3", TQuantity::Density}, {"w/m2", TQuantity::HeatFlux},
      {"-", TQuantity::None},        {"m2", std::nullopt},
      {"%-kg/kg", std::nullopt},     {"", std::nullopt}};
  for (const auto& [label, quantity] : labels)
    EXPECT_EQ(QuantityOfSiUnit(label), quantity) << label;

  test::TempDir dir;
  // The same request runs against a file built in each unit system. The program's own "p 10"
  // becomes bar both times, and the item with factor 2 is left alone both times.
  for (const std::string system : {"SI", "ENG"}) {
    test::TXtvFileBuilder builder(4, 2);
    builder.SetUnitSystem(system);
    test::WriteBytes(dir / "run.xtv", builder.File(1));
    TRequest request;
    request.RequestItems = {MakeQueryItem("pn-10A01", "0", 1, 0),
                            MakeQueryItem("vln-10A02", "0", 1, 0),
                            MakeQueryItem("pn-10A02", "0", 2, 0), MakeQueryItem("p", "10", 1, 0)};
    // The units the file gives its variables, passed as the third argument so ApplyUnitSystem and
    // ValueAxisTitle can use them.
    const TFileVariables said(*OpenResultFile(dir / "run.xtv"), request.RequestItems);
    const std::vector<std::string> units =
        ApplyUnitSystem(request, TUnitSystem::Engineering, &said);
    if (system == "SI") {
      EXPECT_EQ(units, (std::vector<std::string>{"bar", "m/s", "", "bar"}));
      EXPECT_EQ(request.RequestItems[0].UnitFactor, 1e-5);
      EXPECT_EQ(ValueAxisTitle({request.RequestItems[0]}, TUnitSystem::Engineering, false, &said),
                "pressure, bar");
    } else {
      // In an ENG file the pressure keeps the file's own label and factor 1, so it is shown as the
      // file holds it.
      EXPECT_EQ(units, (std::vector<std::string>{"pa", "m/s", "", "bar"}));
      EXPECT_EQ(request.RequestItems[0].UnitFactor, 1);
    }
  }
}

// A file that gives units but no words (SPECTRA's): its axis is named by the quantity of the
// unit, or by the variable where the unit is no quantity's.
TEST(ApplyUnitSystem, AnAxisOfAVariableAFileGivesAUnitButNoWords) {
  test::TempDir dir;
  // A plot file whose names end in their unit after the last dash, with three variables and one
  // record.
  test::WriteBytes(dir / "run.plt",
                   " NPLT  =   3\n 1.  SL-000-Time-0000-s\n 2.  CV-100-Tatb-0000-K\n"
                   " 3.  CV-100-Apls-0000-m2\n\n 0.00000E+00 6.00000E+02 1.00000E+00\n");
  TRequest request;
  request.RequestItems = {MakeQueryItem("CV-100-Tatb-0000", "", 1, 0),
                          MakeQueryItem("CV-100-Apls-0000", "", 1, 0)};
  const TFileVariables said(*OpenResultFile(dir / "run.plt"), request.RequestItems);
  // Tatb's unit K is temperature's, so the axis takes the quantity's word and °C. Apls's m2 is no
  // quantity's, so the axis uses the variable name and the unit as given.
  EXPECT_EQ(ValueAxisTitle({request.RequestItems[0]}, TUnitSystem::Engineering, false, &said),
            "температура, °C");
  EXPECT_EQ(ValueAxisTitle({request.RequestItems[1]}, TUnitSystem::Si, false, &said),
            "CV-100-Apls-0000, m2");
}

}  // namespace
}  // namespace telk
