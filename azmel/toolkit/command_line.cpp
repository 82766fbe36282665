/*
 * Keeps argc and argv in the shared host, from which the parameter queries are answered.
 */
#include "command_line.h"

#include "host.h"

namespace azmel {

Host host;

void setCommandLine(int argc, char** argv) {
  host.argc = argc;
  host.argv = argv;
}

int paramCount() {
  // An argc of 0 gives 0 here, not -1.
  return host.argc > 1 ? host.argc - 1 : 0;
}

const char* paramStr(int i) {
  if (i < 1 || i > paramCount() || !host.argv[i]) return "";
  return host.argv[i];
}

char** commandLineArgs() {
  return host.argv;
}

}  // namespace azmel
