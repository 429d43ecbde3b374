#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace telk::cli {

using Arguments = std::vector<std::string>;

// Each subcommand takes its own arguments (after its name) and returns the exit code.
int RunDeckCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunRenderCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunModelCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunCatalogueCommand(const Arguments& args, std::ostream& out, std::ostream& err);
// These write their results to -o or to standard output (not `out`, which carries only the
// help and the version).
int RunExtractCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunRequestCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunCompareCommand(const Arguments& args, std::ostream& out, std::ostream& err);
int RunStatsCommand(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace telk::cli
