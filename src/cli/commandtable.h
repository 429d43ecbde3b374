#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "cli/options.h"

namespace telk::cli {

// A command of telk-cli as one entry: what the top-level help lists, the command's own help
// (made from its usage, its text and its options), what it takes, and the function that
// runs it once the options are read. One table of them drives the dispatch and every help
// (and so the manual page); one runner turns what goes wrong into the exit codes.
struct TCommand {
  std::string_view name;
  std::string_view arguments;  // its positional arguments, in the top-level help
  std::string_view summary;    // one line for the top-level help
  std::string_view usage;      // the help's first line(s), after "telk-cli NAME "
  std::string_view text;       // the help between the usage and the options
  std::span<const TOption> options;
  int positionals;                     // how many positional arguments it takes (-1: any)
  std::string_view positionalsWanted;  // what to say when they are not there
  // Runs the command; throws TUsageError for a line it cannot run (exit 2), any other
  // exception for a failure (exit 1). Returns the exit code.
  int (*run)(const TOptions& options, std::ostream& out, std::ostream& err);
};

// The commands' entries, each beside its command.
extern const TCommand kDeckCommand, kCatalogueCommand, kExtractCommand, kStatsCommand,
    kCompareCommand, kModelCommand, kRequestCommand, kRenderCommand, kProfileCommand,
    kEnsembleCommand, kPlotCommand, kReportCommand;

std::span<const TCommand* const> Commands();

// The help of telk-cli itself, listing the commands.
std::string TopLevelHelp();
// The help of one command.
std::string CommandHelp(const TCommand& command);

// Reads the command's options and runs it: the help, the version and every error as one
// line on `err` beginning "telk-cli NAME: ", exit 2 for the command line and 1 for the rest.
int RunCommand(const TCommand& command, const Arguments& args, std::ostream& out,
               std::ostream& err);

// telk-cli with its arguments (after the program's name): the command they name, the help
// or the version. Returns the exit code.
int RunTelkCli(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace telk::cli
