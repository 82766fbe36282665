// The songs of azmel (compiled from their text scores) and the driver file.
#include <disksupport/output.h>

#include <cstdio>
#include <string>
#include <vector>

#include "builders.h"
#include "song_score.h"

// A song that fails is reported or skipped and the rest still go on, but the result stays false.
bool buildAzmelSongs(const std::string& src, const std::string& out) {
  const std::string dir = src + "/azmel/songs/";
  bool ok = true;
  for (const char* name : {"azmel1", "azmel2", "azmel3"}) {
    std::string text, error;
    std::vector<uint8_t> cmf;
    if (!disksupport::readSource(dir + name + ".score", text)) {
      ok = false;
    } else if (!compileScore(text, cmf, error)) {
      std::fprintf(stderr, "disktool: %s%s.score: %s\n", dir.c_str(), name, error.c_str());
      ok = false;
    } else {
      // The write stands before ok, so an earlier failure does not keep this song from being
      // written.
      ok = disksupport::writeIfChanged(out + "/" + name + ".cmf", cmf) && ok;
    }
  }
  std::string driver;
  // Its bytes go out unchanged, only under another file name.
  if (!disksupport::readSource(dir + "sbfmdrv.txt", driver)) return false;
  return disksupport::writeIfChanged(out + "/sbfmdrv.com", driver) && ok;
}
