#include <disksupport/output.h>

#include <string>

#include "builders.h"

// The disk's start menu is a shell script kept as source; it lands in the disk
// folder, executable, beside the programs it starts.
bool buildLauncher(const std::string& src, const std::string& out) {
  std::string script;
  return disksupport::readSource(src + "/launcher/start.sh", script) &&
         disksupport::writeIfChanged(out + "/start.sh", script, 0755);
}
