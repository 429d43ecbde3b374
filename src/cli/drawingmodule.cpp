/*
 * The drawing module's single exported entry. It looks up plot, render or report by name and runs
 * it with the caller's options and streams; any other name throws Error.
 */
#include <string>
#include <string_view>

#include "cli/drawingcommands.h"
#include "shell/error.h"

namespace {

using namespace telk::cli;

// The commands the module runs, by their names in the table of commands.
struct TDrawingCommand {
  std::string_view name;
  int (*run)(const TOptions& options, std::ostream& out, std::ostream& err);
};
constexpr TDrawingCommand kDrawingCommands[] = {
    {"plot", Plot},
    {"render", Render},
    {"report", Report},
};

}  // namespace

extern "C" int telk_draw(const char* name, const TOptions& options, std::ostream& out,
                         std::ostream& err) {
  for (const TDrawingCommand& command : kDrawingCommands) {
    // Names are compared by their full text against the strings RunDrawing passes, which are the
    // command names in the table.
    if (command.name == name) return command.run(options, out, err);
  }
  throw telk::Error(std::string("Модуль рисования не знает команды ") + name);
}
