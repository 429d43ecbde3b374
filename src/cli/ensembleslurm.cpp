/*
 * Submits an ensemble to Slurm as two jobs and waits for the second. It writes the list of runs
 * and two shell scripts into OUTPUT/summaries, then calls sbatch twice. The first call starts an
 * array job whose task N runs this same program with --map on line N+1 of runs.txt. The second
 * starts a job that waits for the whole array to succeed and then merges every run-*.sum with
 * --reduce. The options that choose what is read are copied word for word into both scripts, so
 * both jobs see the same selection and grid.
 */
#include "cli/ensembleslurm.h"

#include "cli/requestoptions.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shell/error.h"
#include "shell/textfile.h"
#include "shell/trim.h"

namespace telk::cli {
namespace {

namespace fs = std::filesystem;

// The options that choose what each run gives, passed on to every task as they were given:
// the selection's (as defined once for every command), and the grid's and figures'.
constexpr auto kReadingOptions = [] {
  // The + 5 must match the five names in the loop below, so that `at` fills each slot exactly
  // once.
  std::array<const char*, std::size(kSelectionOptions) + 5> names{};
  size_t at = 0;
  for (const TOption& option : kSelectionOptions) names[at++] = option.names;
  for (const char* name : {"grid", "grid-from", "cross", "steady", "fom"}) names[at++] = name;
  return names;
}();
// And those that shape the tables, to the tables' job.
constexpr const char* kTableOptions[] = {"percentiles", "wilks", "design"};

// Walks the options in the order they were given and appends " --name='value'" for each one listed
// in names, so an option given twice comes out twice, in the same order.
std::string Words(const TOptions& options, std::span<const char* const> names) {
  std::string words;
  for (const TOptions::Given& given : options.InOrder()) {
    for (const char* name : names) {
      if (given.name != name) continue;
      words += " --" + given.name + "=" + ShellWord(given.value);
    }
  }
  return words;
}

// Reads the running executable's path from the /proc/self/exe link; if that fails, it falls back
// to the bare name telk-cli, which the shell then looks up on its PATH.
std::string ThisProgram() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string("telk-cli") : self.string();
}

// Runs a command line through the shell; its standard output, or Error with what it said.
std::string RunShell(const std::string& line, const std::string& what) {
  // Standard error is merged into the pipe, so a failing command's message ends up in the text
  // quoted by the Error.
  FILE* pipe = popen((line + " 2>&1").c_str(), "r");
  if (!pipe) throw Error("Не удалось запустить " + what);
  std::string text;
  std::array<char, 4096> buffer;
  for (size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
    text.append(buffer.data(), got);
  }
  // pclose returns a wait status, not an exit code; WEXITSTATUS takes the code out of it, so
  // status 256 is reported as code 1.
  const int status = pclose(pipe);
  if (status != 0) {
    throw Error(what + " не удалось (код " + std::to_string(WEXITSTATUS(status)) +
                "): " + std::string(Trim(text)));
  }
  return text;
}

void WriteScript(const fs::path& path, const std::string& body) {
  // With set -e, a failing command such as the sed in map.sh stops the script before its exec
  // line.
  WriteFileAtomically(path, "#!/bin/sh\nset -e\n" + body);
  // Mode 0744: the owner can execute the script, and everyone else can only read it.
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace

// Closes the quote around each single quote, escapes it, and reopens the quote: it's becomes
// 'it'\''s'. Inside single quotes the shell expands nothing.
std::string ShellWord(const std::string& text) {
  std::string word = "'";
  for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Expects at least one run, because the default grid uses runs.front() and the array range ends at
// runs.size() - 1. Returns 0 once the tables' job has ended; a failed job reaches the caller as
// the Error thrown by RunShell.
int SubmitToSlurm(const TOptions& options, const std::vector<std::string>& runs, std::ostream& out,
                  std::ostream& err) {
  const auto output = options.Value("output");
  // The scripts and the tables need a real folder, so standard output is refused.
  if (IsStandardOutput(output)) throw TUsageError("--slurm: нужен -o ПАПКА для таблиц");
  const fs::path folder = fs::absolute(*output);
  const fs::path summaries = folder / "summaries";
  std::error_code error;
  // The error code is ignored here; the is_directory check that follows catches both a failed
  // create and a path that exists as a file.
  fs::create_directories(summaries, error);
  if (!fs::is_directory(summaries)) throw Error("Не удалось создать папку " + summaries.string());

  std::string list;
  for (const std::string& run : runs) list += run + '\n';
  // Line k+1 of runs.txt is the run for array task k.
  WriteFileAtomically(summaries / "runs.txt", list);
  std::string reading = Words(options, kReadingOptions);
  // Every task samples on the same grid: without a grid option, the first run's times.
  if (!options.Has("grid") && !options.Has("grid-from")) {
    // Pins every task to the first run's times, so that all the summaries share one grid and can
    // be merged.
    reading += " --grid-from=" + ShellWord(runs.front());
  }
  const std::string program = ShellWord(ThisProgram());
  const std::string summaryFolder = ShellWord(summaries.string());
  // ${SLURM_ARRAY_TASK_ID:?} stops the script when the variable is unset. sed prints line task+1
  // of the list. %06d pads the name, so task 7 writes run-000007.sum and the reduce job's glob
  // lists the files in task order.
  WriteScript(summaries / "map.sh",
              "task=${SLURM_ARRAY_TASK_ID:?}\n"
              "run=$(sed -n \"$((task + 1))p\" " +
                  ShellWord((summaries / "runs.txt").string()) +
                  ")\n"
                  "exec " +
                  program + " ensemble" + reading + " --map \"$run\" -o " + summaryFolder +
                  "/run-$(printf %06d \"$task\").sum\n");
  // The run-*.sum glob is expanded by the shell inside the reduce job, after the array has
  // finished, so it matches every summary written.
  WriteScript(summaries / "reduce.sh",
              "exec " + program + " ensemble" + reading + Words(options, kTableOptions) +
                  (options.Has("csv") ? " --csv" : "") + " --reduce " + summaryFolder +
                  "/run-*.sum -o " + ShellWord(folder.string()) + "\n");

  const std::string partition =
      options.Value("partition") ? " --partition=" + ShellWord(*options.Value("partition")) : "";
  // With --parsable, sbatch prints only "jobid" or "jobid;cluster". --chdir runs the jobs in the
  // current directory, so relative run paths still resolve.
  const std::string common = " --parsable --chdir=" + ShellWord(fs::current_path().string()) +
                             partition + " --job-name=telk-ensemble";
  // The array is numbered from 0: three runs give --array=0-2. Each task logs to map-<task>.log.
  const std::string mapJob = std::string(
      Trim(RunShell("sbatch" + common + " --array=0-" + std::to_string(runs.size() - 1) +
                        " --output=" + summaryFolder + "/map-%a.log " + summaryFolder + "/map.sh",
                    "sbatch (сводки прогонов)")));
  // Keeps the job id and drops any ";cluster" suffix.
  const std::string jobId = mapJob.substr(0, mapJob.find(';'));
  err << "telk-cli ensemble: сводки прогонов - задание Slurm " << jobId
      << " (прогонов: " << runs.size() << ")\n";
  // With --wait, sbatch blocks until the reduce job ends and exits non-zero if that job failed.
  // afterok starts the job only if every map task succeeds, and --kill-on-invalid-dep cancels it
  // when that can no longer happen.
  RunShell("sbatch" + common + " --wait --kill-on-invalid-dep=yes --dependency=afterok:" + jobId +
               " --output=" + summaryFolder + "/reduce.log " + summaryFolder + "/reduce.sh",
           "Задание таблиц Slurm (журнал " + (summaries / "reduce.log").string() + ")");
  // What the tables' job said (the runs left out) goes on as the command's own messages.
  std::ifstream log(summaries / "reduce.log");
  for (std::string line; std::getline(log, line);) err << line << '\n';
  out << "Результат: " << folder.string() << '\n';
  return 0;
}

}  // namespace telk::cli
