#pragma once

namespace telk::cli {

// The entry `symbol` of a module of telk-cli's (a shared library loaded only when a command
// needs it, so that its libraries cost nothing to the other commands): the file the
// environment variable `variable` names, or else `name` beside telk-cli (the build) or in
// ../lib/telk from it (installed). Throws Error naming the module (`what` it is: "модуль
// рисования") when it cannot be loaded.
void* ModuleEntry(const char* name, const char* variable, const char* symbol, const char* what);

}  // namespace telk::cli
