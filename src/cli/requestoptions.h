#pragma once

#include <ostream>
#include <string>

#include "cli/options.h"
#include "reading/catalogue.h"
#include "reading/resultfile.h"
#include "request/request.h"
#include "units/unitsystem.h"

namespace telk::cli {

// Opens a result file of any kind; throws Error naming it when it is missing, empty or does
// not open.
std::unique_ptr<TResultFile> OpenOrThrow(const std::string& path);

// The problems the last scan of the file met, one warning line each.
void ReportProblems(const TResultFile& file, std::ostream& err);

// A number given for an option; throws Error naming the option.
float TimeOption(const std::string& name, const std::string& text);

std::string NoVariableList(const std::string& path);

// The request the options ask for: the variables and time window of --request, then each
// --var NAME:CODE[:MULTIPLIER[:ADDEND]], then with --all every variable of the catalogue of
// `catalogueSource`; --start, --shift and --end change the window. Without a request file
// the window holds every record. Throws Error for a bad file or value.
TRequest RequestFromOptions(const TOptions& options, TResultFile* catalogueSource);

// The unit system of --units, or nothing without it; a bad name is a bad parameter.
std::optional<TUnitSystem> UnitsOption(const TOptions& options);

// An item for every variable of the catalogue but the time, in its order, as --all takes them.
void AddCatalogueItems(const TCatalogue& catalogue, TRequest& request);

}  // namespace telk::cli
