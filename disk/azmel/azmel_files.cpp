// The award database goes onto the disk as the DOS text file it is; the
// database to the latest ceremony is the same 68 records, byte for byte,
// followed by the later ceremonies compiled from their source table.
#include <disksupport/output.h>

#include <cstdio>
#include <string>

#include "award_table.h"
#include "builders.h"

bool buildAzmelFiles(const std::string& src, const std::string& out) {
  const std::string from = src + "/azmel/azmel_bp.dat";
  std::string bytes;
  if (!disksupport::readSource(from, bytes) ||
      !disksupport::writeIfChanged(out + "/azmel_bp.dat", bytes)) {
    return false;
  }
  const int classicRecords = countAwardRecords(bytes);
  if (classicRecords != 68) {
    std::fprintf(stderr, "disktool: %s is not 68 records of 21 CR LF lines\n", from.c_str());
    return false;
  }
  const std::string tablePath = src + "/azmel/awards_1996_2024.txt";
  std::string table, later, error;
  if (!disksupport::readSource(tablePath, table)) return false;
  if (!compileAwardTable(table, classicRecords + 1, later, error)) {
    std::fprintf(stderr, "disktool: %s: %s\n", tablePath.c_str(), error.c_str());
    return false;
  }
  return disksupport::writeIfChanged(out + "/azmel_all.dat", bytes + later);
}
