#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "builders.h"

// The disk's start menu is a shell script kept as source; it lands in the disk
// folder, executable, beside the programs it starts.
bool buildLauncher(const std::string& src, const std::string& out) {
  namespace fs = std::filesystem;
  const fs::path from = fs::path(src) / "launcher" / "start.sh";
  const fs::path to = fs::path(out) / "start.sh";
  std::ifstream in(from, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "disktool: cannot read %s\n", from.string().c_str());
    return false;
  }
  std::stringstream want, have;
  want << in.rdbuf();
  if (std::ifstream old(to, std::ios::binary); old) have << old.rdbuf();
  if (have.str() != want.str()) {
    const fs::path tmp = to.string() + ".tmp";
    {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      f << want.str();
      if (!f) {
        std::fprintf(stderr, "disktool: cannot write %s\n", tmp.string().c_str());
        return false;
      }
    }
    std::error_code ec;
    fs::rename(tmp, to, ec);
    if (ec) {
      std::fprintf(stderr, "disktool: cannot write %s: %s\n", to.string().c_str(), ec.message().c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::permissions(to,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  ec);
  if (ec) {
    std::fprintf(stderr, "disktool: cannot make %s executable: %s\n", to.string().c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}
