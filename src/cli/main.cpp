/*
 * Starts telk-cli: prepares the heap, then runs the command given by the arguments after the
 * program name.
 */
#include <iostream>

#include "cli/commandtable.h"
#include "shell/processheap.h"

int main(int argc, char* argv[]) {
  telk::PrepareHeapForLargeFiles();
  return telk::cli::RunTelkCli(telk::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
}
