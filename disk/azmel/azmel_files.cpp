// The award database goes onto the disk as the DOS text file it is.
#include <disksupport/output.h>

#include <string>

#include "builders.h"

bool buildAzmelFiles(const std::string& src, const std::string& out) {
  std::string bytes;
  return disksupport::readSource(src + "/azmel/azmel_bp.dat", bytes) &&
         disksupport::writeIfChanged(out + "/azmel_bp.dat", bytes);
}
