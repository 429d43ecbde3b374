#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/commands.h"

namespace telk::cli {

// A command of telk-cli: its name, what it takes, one line of what it does, and the function
// that runs it. The one table of them drives the dispatch and the top-level help.
struct TCommand {
  std::string_view name;
  std::string_view arguments;  // shown after the name in the help
  std::string_view summary;
  int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

std::span<const TCommand> Commands();

// The help of telk-cli itself, listing the commands.
std::string TopLevelHelp();

// telk-cli with its arguments (after the program's name): the command they name, the help
// or the version. Returns the exit code.
int RunTelkCli(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace telk::cli
