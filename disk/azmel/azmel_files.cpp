// The award database goes onto the disk as the DOS text file it is; the
// database to the latest ceremony is the same 68 records, byte for byte,
// followed by the later ceremonies compiled from their source table.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "award_table.h"
#include "builders.h"

namespace {

std::optional<std::string> readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Leaves an unchanged file alone so that its time stamp does not move.
bool writeIfChanged(const std::string& path, const std::string& bytes) {
  if (readWhole(path) == bytes) return true;
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "disktool: cannot write %s\n", temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "disktool: cannot replace %s\n", path.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool buildAzmelFiles(const std::string& src, const std::string& out) {
  const std::string from = src + "/azmel/azmel_bp.dat";
  const std::optional<std::string> bytes = readWhole(from);
  if (!bytes) {
    std::fprintf(stderr, "disktool: cannot read %s\n", from.c_str());
    return false;
  }
  if (!writeIfChanged(out + "/azmel_bp.dat", *bytes)) return false;

  const int classicRecords = countAwardRecords(*bytes);
  if (classicRecords != 68) {
    std::fprintf(stderr, "disktool: %s is not 68 records of 21 CR LF lines\n", from.c_str());
    return false;
  }
  const std::string tablePath = src + "/azmel/awards_1996_2024.txt";
  const std::optional<std::string> table = readWhole(tablePath);
  if (!table) {
    std::fprintf(stderr, "disktool: cannot read %s\n", tablePath.c_str());
    return false;
  }
  std::string later, error;
  if (!compileAwardTable(*table, classicRecords + 1, later, error)) {
    std::fprintf(stderr, "disktool: %s: %s\n", tablePath.c_str(), error.c_str());
    return false;
  }
  return writeIfChanged(out + "/azmel_all.dat", *bytes + later);
}
