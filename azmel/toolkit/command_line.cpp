/*
 * Keeps a pointer to the caller's argument vector, copying nothing, and serves the parameters by
 * number.
 */
#include "command_line.h"

namespace azmel {

namespace {
struct CommandLine {
  int argc = 0;
  char** argv = nullptr;
};
CommandLine commandLine;
}  // namespace

void setCommandLine(int argc, char** argv) {
  commandLine.argc = argc;
  commandLine.argv = argv;
}

int paramCount() {
  return commandLine.argc > 1 ? commandLine.argc - 1 : 0;
}

const char* paramStr(int i) {
  // With argc 3, 1 and 2 pass; 0 gives "".
  if (i < 1 || i > paramCount() || !commandLine.argv[i]) return "";
  return commandLine.argv[i];
}

char** commandLineArgs() {
  return commandLine.argv;
}

}  // namespace azmel
