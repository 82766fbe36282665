// The start-up question about music, and finding and starting the FM driver.
#include <filekit/files.h>
#include <fmdrv/driver.h>
#include <unistd.h>
#include <vpc/sound.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs.h"
#include "music.h"

namespace azmel {

namespace {

constexpr const char* kDriverFile = "sbfmdrv.com";
constexpr const char* kSongFiles[] = {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf"};

bool isFile(const std::string& path) {
  return filekit::path_kind(path) == filekit::PathKind::regular;
}

std::string currentDirectory() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

std::string join(const std::string& dir, const char* name) {
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The current directory first, then each directory of the list. Lists are
// split at ';' as the DOS form has them and at ':' as Linux paths have them.
std::string searchList(const char* list) {
  std::string found = join(currentDirectory(), kDriverFile);
  if (isFile(found)) return found;
  if (list == nullptr) return "";
  const char* p = list;
  while (*p) {
    const size_t n = std::strcspn(p, ";:");
    if (n > 0) {
      found = join(std::string(p, n), kDriverFile);
      if (isFile(found)) return found;
    }
    p += n;
    if (*p) ++p;
  }
  return "";
}

// Looked at without opening: opening a FIFO would wait for a writer.
bool songsReadable() {
  for (const char* name : kSongFiles) {
    if (filekit::path_kind(name) != filekit::PathKind::regular || access(name, R_OK) != 0)
      return false;
  }
  return true;
}

// The driver must stop writing into this program's memory when it ends.
void withdrawStatusByte() {
  if (music.driverVector == 0) return;
  fmdrv::Driver(music.driverVector).setStatusByte(nullptr);
}

}  // namespace

void setMusicAnswer(std::optional<bool> answer) {
  music.answer = answer;
}

bool musicWanted(int argc, char** argv) {
  bool wanted = true;
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] == '+') wanted = true;
    if (argv[i][0] == '-') wanted = false;
  }
  return wanted;
}

std::string findDriverFile() {
  std::string found = searchList(std::getenv("SOUND"));
  if (found.empty()) found = searchList(nullptr);
  if (found.empty()) found = searchList(std::getenv("PATH"));
  return found;
}

bool findMusicDriver() {
  for (int v = fmdrv::kFirstVector; v <= fmdrv::kLastVector; ++v) {
    const uint8_t* segment = fmdrv::vectorSegment(v);
    if (std::memcmp(segment + fmdrv::kSignatureOffset, "FMDR", 4) != 0) continue;
    music.driverVector = v;
    if (fmdrv::Driver(v).reset()) return true;
    music.driverVector = 0;  // a driver that does not reset is not called again
    music.error = 110;
    return false;
  }
  music.error = 100;
  return false;
}

void initMusicDriver() {
  std::atexit(withdrawStatusByte);
  music.error = 0;
  if (findMusicDriver()) {
    musicStatus.store(0);
    fmdrv::Driver(music.driverVector).setStatusByte(&musicStatus);
  }
}

void offerMusic(int argc, char** argv) {
  music.enabled = false;
  if (!musicWanted(argc, argv)) return;
  // Without a sound device there is no card for the driver to serve.
  if (!vpc::audio_open()) return;
  const std::string driver = findDriverFile();
  if (driver.empty() || !songsReadable()) return;
  music.enabled =
      music.answer ? *music.answer : askYesNo(140, 200, "Do you want to use Sound Blaster?");
  if (!music.enabled) return;
  const int dosError = fmdrv::startProgram(driver);
  if (dosError != 0) {
    std::fprintf(stderr, "Dos Error #%d\n", dosError);
  }
  music.enabled = true;
  initMusicDriver();
}

}  // namespace azmel
