#include <iostream>

#include "cli/commandtable.h"

int main(int argc, char* argv[]) {
  return telk::cli::RunTelkCli(telk::cli::Arguments(argv + 1, argv + argc), std::cout, std::cerr);
}
