#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "builders.h"

// start.sh starts the disk from its own folder. Until the disk has its own
// launcher, it starts the platform demo.
namespace {
constexpr const char* kStartScript =
    "#!/bin/sh\n"
    "# Starts the disk from the folder it lives in.\n"
    "cd \"$(dirname \"$0\")\" || exit 1\n"
    "exec ./vpcdemo \"$@\"\n";
}  // namespace

bool buildLauncher(const std::string&, const std::string& out) {
  namespace fs = std::filesystem;
  const fs::path path = fs::path(out) / "start.sh";
  std::ifstream old(path, std::ios::binary);
  std::stringstream have;
  if (old) have << old.rdbuf();
  if (!old || have.str() != kStartScript) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << kStartScript;
    if (!f) {
      std::fprintf(stderr, "disktool: cannot write %s\n", path.string().c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::permissions(path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  ec);
  if (ec) {
    std::fprintf(stderr, "disktool: cannot make %s executable: %s\n", path.string().c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}
