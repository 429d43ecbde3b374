/*
 * Holds a constant table of the restart-plot file's variable names, each with a description and
 * the quantity its stored value measures, kept sorted by name so a name is found by halving.
 * FindVariableInfo lowers the asked name into a fixed 16-byte buffer and searches the table;
 * DescribeVariable and VariableHint build display text on that lookup, the hint adding the SI unit
 * taken from the quantity table through the entry's quantity.
 */
#include "units/variabletable.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace telk {
namespace {

using enum TQuantity;

// The restart-plot file's variable names, after the code's input manual (the list of
// variables of minor edits and plot requests). Sorted by name for the search.
constexpr std::array kVariables = std::to_array<TVariableInfo>({
    {"boron", "плотность бора в объёме", Density},
    {"chokef", "признак запирания потока в связи (1 - заперт)", None},
    {"cntrlvar", "управляющая переменная: единица та, что задана во входном файле", AsDefined},
    {"count", "номер попытки шага по времени", None},
    {"cputime", "процессорное время расчёта", Time},
    {"dt", "текущий шаг по времени", Time},
    {"dtcrnt", "шаг по времени по условию Куранта", Time},
    {"emass", "оценка ошибки по массе во всех системах", Mass},
    {"floreg", "номер режима течения в объёме", None},
    {"htchf", "критический тепловой поток", HeatFlux},
    {"htchfr", "запас до кризиса: отношение критического теплового потока к тепловому потоку",
     None},
    {"hthtc", "коэффициент теплоотдачи с поверхности теплоструктуры", HeatTransferCoefficient},
    {"htmode", "номер режима теплоотдачи с поверхности теплоструктуры", None},
    {"htrnr", "конвективный тепловой поток с поверхности теплоструктуры", HeatFlux},
    {"httemp", "температура в узле сетки теплоструктуры", Temperature},
    {"htvat", "средняя по объёму температура теплоструктуры", Temperature},
    {"mflowj", "массовый расход через связь (жидкость и пар)", MassFlow},
    {"p", "давление в объёме", Pressure},
    {"pmphead", "напор насоса", Pressure},
    {"pmptrq", "момент насоса", Torque},
    {"pmpvel", "угловая скорость насоса", AngularVelocity},
    {"pps", "парциальное давление пара в объёме", Pressure},
    {"q", "тепло от стенок и прямого нагрева к жидкости и пару в объёме", Power},
    {"quala", "массовая доля неконденсируемого газа в паровой фазе объёма", None},
    {"qualaj", "массовая доля неконденсируемого газа в связи", None},
    {"quale", "равновесное паросодержание в объёме", None},
    {"quals", "статическое паросодержание в объёме", None},
    {"qwg", "тепло от стенок и прямого нагрева к пару в объёме", Power},
    {"rho", "плотность смеси в объёме", Density},
    {"rhof", "плотность жидкости в объёме", Density},
    {"rhofj", "плотность жидкости в связи", Density},
    {"rhog", "плотность пара в объёме", Density},
    {"rhogj", "плотность пара в связи", Density},
    {"rkfipow", "мощность деления реактора", Power},
    {"rkgapow", "мощность остаточного тепловыделения реактора", Power},
    {"rkreac", "реактивность реактора", Reactivity},
    {"rktpow", "полная мощность реактора", Power},
    {"sattemp", "температура насыщения по парциальному давлению пара в объёме", Temperature},
    {"sounde", "скорость звука в объёме", Velocity},
    {"tempf", "температура жидкости в объёме", Temperature},
    {"tempg", "температура пара в объёме", Temperature},
    {"time", "время", Time},
    {"tmass", "масса воды, пара и неконденсируемых газов во всех системах", Mass},
    {"turpow", "мощность турбины", Power},
    {"turtrq", "момент турбины", Torque},
    {"turvel", "угловая скорость турбины", AngularVelocity},
    {"uf", "удельная внутренняя энергия жидкости в объёме", SpecificEnergy},
    {"ufj", "удельная внутренняя энергия жидкости в связи", SpecificEnergy},
    {"ug", "удельная внутренняя энергия пара в объёме", SpecificEnergy},
    {"ugj", "удельная внутренняя энергия пара в связи", SpecificEnergy},
    {"vapgen", "скорость парообразования в единице объёма", VolumetricMassRate},
    {"velf", "скорость жидкости в объёме", Velocity},
    {"velfj", "скорость жидкости в связи", Velocity},
    {"velg", "скорость пара в объёме", Velocity},
    {"velgj", "скорость пара в связи", Velocity},
    {"vlvarea", "отношение площади проходного сечения клапана к площади связи", None},
    {"vlvstem", "положение штока клапана относительно полностью открытого", None},
    {"voidf", "объёмная доля жидкости в объёме", None},
    {"voidfj", "объёмная доля жидкости в связи", None},
    {"voidg", "объёмное паросодержание в объёме", None},
    {"voidgj", "объёмное паросодержание в связи", None},
});

// Compares each adjacent pair with string_view's less-than, which orders by bytes; requiring
// strictly less also rejects a name entered twice. Being constexpr, it runs at compile time.
constexpr bool SortedByName() {
  for (size_t k = 1; k < kVariables.size(); ++k) {
    if (!(kVariables[k - 1].name < kVariables[k].name)) return false;
  }
  return true;
}
// A row out of order or a duplicated name stops the build instead of making lower_bound silently
// miss names.
static_assert(SortedByName(), "the table is searched by halves: keep it sorted by name");

}  // namespace

const TVariableInfo* FindVariableInfo(std::string_view name) {
  // An empty name, or one longer than the 16-byte buffer, is not looked up; every name in the
  // table has at most eight letters, so such a name could not match anyway.
  if (name.empty() || name.size() > 16) return nullptr;
  char lower[16];
  for (size_t k = 0; k < name.size(); ++k) {
    // All names in the table are lowercase, so lowering the asked name lets "P" or "MFLOWJ" find
    // their entries; bytes pass through unsigned char so tolower never sees a negative value.
    lower[k] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
  }
  const std::string_view key(lower, name.size());
  // lower_bound gives the first entry not less than the key: for "pp" that is "pps", after "p" and
  // the three "pmp" names, so the equality test below is what turns it into null.
  const auto found = std::lower_bound(
      kVariables.begin(), kVariables.end(), key,
      [](const TVariableInfo& entry, std::string_view wanted) { return entry.name < wanted; });
  return found != kVariables.end() && found->name == key ? &*found : nullptr;
}

std::string_view DescribeVariable(std::string_view name) {
  const TVariableInfo* info = FindVariableInfo(name);
  // Every name the table lacks, including an empty one, gets the same fixed text.
  return info ? info->description : "нет описания";
}

std::string VariableHint(std::string_view name) {
  const TVariableInfo* info = FindVariableInfo(name);
  // A name the table lacks gets the fixed text from DescribeVariable, with no unit.
  if (info == nullptr) return std::string(DescribeVariable(name));
  std::string hint(info->description);
  const std::string_view unit = SiUnit(info->quantity);
  // No unit is added for None ("-") or AsDefined (empty): "p" gives "давление в объёме, Pa", while
  // "voidf" and "cntrlvar" give their descriptions alone.
  if (!unit.empty() && unit != "-") hint += ", " + std::string(unit);
  return hint;
}

}  // namespace telk
