// A death test's statement ended the way a program's main ends it: the program's end
// (ExitProgram's ProgramExit) becomes the status the process exits with. A death test takes a
// statement that throws for a failure, so the show's ends are caught here.
#pragma once
#include <cstdio>
#include <cstdlib>

#include "platform/console.h"

template <typename Statement>
void AsProgram(Statement&& statement) {
  try {
    statement();
  } catch (const ProgramExit& end) {
    std::fflush(stdout);
    std::exit(end.status);
  }
}
