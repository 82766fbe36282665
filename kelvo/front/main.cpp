#include <unistd.h>
#include <vpc/lifecycle.h>

#include <climits>
#include <cstring>

#include "front/startup.h"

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

}  // namespace

int main() {
  findDataFolder();
  vpc::init("kelvo");
  startUp();
  gameLoop();
}
