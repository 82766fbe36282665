#include "command_line.h"

namespace {
int gArgc = 0;
char** gArgv = nullptr;
}  // namespace

void setCommandLine(int argc, char** argv) {
  gArgc = argc;
  gArgv = argv;
}

int paramCount() {
  return gArgc > 1 ? gArgc - 1 : 0;
}

const char* paramStr(int i) {
  if (i < 1 || i > paramCount() || !gArgv[i]) return "";
  return gArgv[i];
}

char** commandLineArgs() {
  return gArgv;
}
