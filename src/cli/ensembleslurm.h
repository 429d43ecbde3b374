#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/options.h"

namespace telk::cli {

// Runs an ensemble on a Slurm cluster: the summaries of the runs as a job array (one task per
// run, telk-cli ensemble --map), the tables as a job that depends on it (--reduce), with the
// summaries and the jobs' scripts and logs in OUTPUT/summaries; waits for the tables and
// names their folder on `out`. Returns the exit code of the tables' job.
int SubmitToSlurm(const TOptions& options, const std::vector<std::string>& runs, std::ostream& out,
                  std::ostream& err);

// The text as one word of the shell, in single quotes.
std::string ShellWord(const std::string& text);

}  // namespace telk::cli
