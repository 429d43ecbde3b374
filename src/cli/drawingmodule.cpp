#include "cli/drawingcommands.h"

#include "shell/error.h"

extern "C" int telk_draw(int drawing, const telk::cli::TOptions& options, std::ostream& out,
                         std::ostream& err) {
  using namespace telk::cli;
  switch (drawing) {
    case DrawPlot:
      return Plot(options, out, err);
    case DrawRender:
      return Render(options, out, err);
    case DrawReport:
      return Report(options, out, err);
  }
  throw telk::Error("Модуль рисования не знает команды " + std::to_string(drawing));
}
