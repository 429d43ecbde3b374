/*
 * Finds the entry symbol of a plugin library. Candidate paths come either from the environment
 * variable alone or from the executable's own place. Each candidate is opened and searched, the
 * first symbol found is returned, and otherwise one Error carries every failure reason.
 */
#include "cli/modules.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "shell/error.h"

namespace telk::cli {

void* ModuleEntry(const char* name, const char* variable, const char* symbol, const char* what) {
  std::vector<std::filesystem::path> candidates;
  // A set, non-empty variable replaces both default places, so a wrong value gives an error rather
  // than a fallback.
  if (const char* named = std::getenv(variable); named != nullptr && *named != 0) {
    candidates.emplace_back(named);
  } else {
    std::error_code error;
    // If the executable's path cannot be read, there are no candidates and the Error names only
    // the module.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
      candidates.push_back(self.parent_path() / name);
      candidates.push_back(self.parent_path() / ".." / "lib" / "telk" / name);
    }
  }
  std::string reasons;
  for (const std::filesystem::path& path : candidates) {
    // RTLD_NOW resolves all symbols at load time, so a missing dependency fails here. The handle
    // is not closed, so the entry stays usable.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* entry = module != nullptr ? ::dlsym(module, symbol) : nullptr;
    if (entry != nullptr) return entry;
    const char* reason = ::dlerror();
    reasons += "; ";
    reasons += reason != nullptr ? reason : path.string();
  }
  throw Error(std::string("Не удалось загрузить ") + what + " " + name + reasons);
}

}  // namespace telk::cli
