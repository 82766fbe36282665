#include <unistd.h>
#include <vpc/lifecycle.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "front/command_line.h"
#include "front/startup.h"
#include "front/user_settings.h"

namespace {

// The data files are read from the current directory; started from elsewhere,
// the program moves to the disk folder it lives in.
void findDataFolder() {
  if (access("game.dat", R_OK) == 0) return;
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = '\0';
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) return;
  *slash = '\0';
  if (chdir(exe) != 0) return;
}

// Settings naming files are meant relative to where the program was started,
// which the move to the disk folder would change.
void anchorPathSettings() {
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return;
  for (const char* name : {"VPC_INPUT", "VPC_SHOTS", "VPC_AUDIO"}) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0' || value[0] == '/') continue;
    const std::string absolute = std::string(cwd) + "/" + value;
    setenv(name, absolute.c_str(), 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const kelvo::CommandLine commandLine = kelvo::readCommandLine(argc, argv);
  anchorPathSettings();
  findDataFolder();
  kelvo::applyUserSettings(commandLine);
  vpc::init("Kelvo");
  startUp();
  gameLoop();
}
