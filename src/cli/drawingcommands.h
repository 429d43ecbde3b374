#pragma once

#include <cstddef>
#include <ostream>

#include "cli/commandtable.h"
#include "cli/options.h"

namespace telk::cli {

// The commands that draw (plot, render, report) need Qt, whose libraries are most of what a
// start of telk-cli costs (the dynamic loader's work for some fifty libraries, about 35 ms of
// 40). They live in a module of their own, libtelk-drawing.so, loaded only when one of them
// runs; their entries in the table of commands (help, options, arguments) stay with the rest,
// and the module knows them by the same names.

// Runs the command of that name in the module: the one TELK_DRAWING_MODULE names, or else
// the one beside telk-cli (the build) or in ../lib/telk from it (installed). Throws Error
// naming the module when it cannot be loaded.
int RunDrawingCommand(const char* name, const TOptions& options, std::ostream& out,
                      std::ostream& err);

// A command's name as a template argument, so that its entry in the table of commands can
// name a function that runs it in the module (RunDrawing<"plot">).
template <size_t N>
struct TCommandName {
  constexpr TCommandName(const char (&name)[N]) {  // NOLINT: made from a literal
    for (size_t k = 0; k < N; ++k) text[k] = name[k];
  }
  char text[N];
};

template <TCommandName name>
int RunDrawing(const TOptions& options, std::ostream& out, std::ostream& err) {
  return RunDrawingCommand(name.text, options, out, err);
}

// The commands themselves, in the module.
int Plot(const TOptions& options, std::ostream& out, std::ostream& err);
int Render(const TOptions& options, std::ostream& out, std::ostream& err);
int Report(const TOptions& options, std::ostream& out, std::ostream& err);

}  // namespace telk::cli

// The module's one entry point, found by its name when the module is loaded.
extern "C" int telk_draw(const char* name, const telk::cli::TOptions& options, std::ostream& out,
                         std::ostream& err);
