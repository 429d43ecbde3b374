#pragma once

#include <string>
#include <vector>

#include "schematic/model.h"
#include "shell/textfile.h"

namespace telk {

// Appends the series of a model file ("begin", "series" and "vol" lines, "end") to the
// model, then updates every series of the model. Reals are read with the given separator.
// Lines of our own ("telk-series", "telk-name", "telk-xtv", "telk-connector", "telk-true" after a
// volume drawn with another height than its own) restore what the plain layout cannot carry. A real
// that does not read throws Error; what was read before stays in the model. Returns what was odd
// about the file (no "begin", no "end", a "vol" without a series).
std::vector<std::string> LoadModelFile(const TextLines& lines, char decimalSeparator,
                                       TSchematicModel& model);

// The same for a file whose separator is not known (it carries the separator of the system
// that wrote it): read with a point, and, when a number does not read so, with a comma.
std::vector<std::string> LoadModelFileAnySeparator(const TextLines& lines, TSchematicModel& model);

// The model as a model file: the plain layout for every series and volume, and after each
// series line the lines of our own that carry its exact name, attachment, shift, shape,
// size, request coefficients, source kind, component number and mesh point; then a line per
// connector.
TextLines ModelFileLines(const TSchematicModel& model, char decimalSeparator);

}  // namespace telk
