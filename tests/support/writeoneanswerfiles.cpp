// Writes the calculation every output must give alike (see oneanswerfiles.h) into the folder
// named, for the tests of the Python module.
#include <cstdio>

#include "oneanswerfiles.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write-one-answer-files FOLDER\n", stderr);
    return 2;
  }
  telk::test::WriteOneAnswerFiles(argv[1]);
  return 0;
}
