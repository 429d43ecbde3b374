#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "reading/catalogue.h"
#include "reading/resultfile.h"
#include "request/request.h"
#include "units/unitsystem.h"

namespace telk::cli {

// The options that choose what is read of a calculation, each defined once; RequestFromOptions
// reads them. Every command that selects variables and a window takes the selection; those
// that can also take --all and --units.
inline constexpr TOption kSelectionOptions[] = {
    {"request", "ФАЙЛ", "переменные и временное окно файла запроса (Instrip)"},
    {"var", "ИМЯ:КОД[:М[:С]]",
     "ещё одна переменная: имя, код, множитель М и слагаемое С (значение делится на М, затем к "
     "нему прибавляется С; по умолчанию 1 и 0); канал файла XTV - одним именем: alpn-10A01 "
     "(alpn-10A01::М:С с коэффициентами)"},
    {"start", "T", "начало временного окна (записи строго после него)"},
    {"shift", "T", "сдвиг времени"},
    {"end", "T", "конец временного окна (записи строго до него)"},
};
inline constexpr TOption kAllOption[] = {
    {"all", nullptr, "все переменные последнего перечня файла, в порядке каталога (кроме time)"},
};
inline constexpr TOption kUnitsOption[] = {
    {"units", "СИСТЕМА",
     "si, british или engineering: значения расчёта (файла результатов) в этих "
     "единицах, кроме переменных со своим множителем или слагаемым; файлы данных и CSV - уже в "
     "них"},
};
inline constexpr TOption kAbsentOption[] = {
    {"absent", "zero|nan",
     "значение переменной в записях, перечень которых её не содержит (после рестарта с другим "
     "перечнем): zero - 0, как всегда в файлах данных и CSV; nan - NaN, честная метка"},
};

// Opens a result file of any kind; throws Error naming it when it is missing, empty or does
// not open.
std::unique_ptr<TResultFile> OpenOrThrow(const std::string& path);

// The problems the last scan of the file met, one warning line each.
void ReportProblems(const TResultFile& file, std::ostream& err);
void ReportProblems(const std::vector<std::string>& problems, std::ostream& err);

// The request the options ask for: the variables and time window of --request, then each
// --var NAME:CODE[:MULTIPLIER[:ADDEND]], then with --all every variable of the catalogue of
// `catalogueSource`; --start, --shift and --end change the window. Without a request file
// the window holds every record; --absent says what a value absent from a record's list is.
// Throws Error for a bad file or value.
// `side` picks a side of a --var pair ("CVH-P.1=p:555010000": run A's variable, then run
// B's, as two codes name one quantity of a plant); only compare takes pairs.
enum class TVarSide { Both, A, B };
TRequest RequestFromOptions(const TOptions& options, TResultFile* catalogueSource,
                            TVarSide side = TVarSide::Both);

// The unit system of --units, or nothing without it; a bad name is a bad parameter.
std::optional<TUnitSystem> UnitsOption(const TOptions& options);

// Every record the request takes from the file, one after another: its time, then its values
// in the request's order; what the reading saw into `result`. A calculation without a
// variable list is an Error naming the file.
std::vector<float> ScanRows(TResultFile& file, const TRequest& request, TExtractionResult& result);

// An item for every variable of the catalogue but the time, in its order, as --all takes them.
void AddCatalogueItems(const TCatalogue& catalogue, TNaming naming, TRequest& request);

}  // namespace telk::cli
