// The songs of azmel (compiled from their text scores) and the driver file.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "builders.h"
#include "song_score.h"

namespace {

bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Leaves an unchanged file alone, so that builds do not touch the disk.
bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string old;
  if (readText(path, old) && old.size() == bytes.size() &&
      std::equal(bytes.begin(), bytes.end(), old.begin(),
                 [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); }))
    return true;
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "disktool: cannot write %s\n", temp.c_str());
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "disktool: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool buildAzmelSongs(const std::string& src, const std::string& out) {
  const std::string dir = src + "/azmel/songs/";
  bool ok = true;
  for (const char* name : {"azmel1", "azmel2", "azmel3"}) {
    std::string text, error;
    std::vector<uint8_t> cmf;
    if (!readText(dir + name + ".score", text)) {
      std::fprintf(stderr, "disktool: cannot read %s%s.score\n", dir.c_str(), name);
      ok = false;
    } else if (!compileScore(text, cmf, error)) {
      std::fprintf(stderr, "disktool: %s%s.score: %s\n", dir.c_str(), name, error.c_str());
      ok = false;
    } else {
      ok = writeIfChanged(out + "/" + name + ".cmf", cmf) && ok;
    }
  }
  std::string driver;
  if (!readText(dir + "sbfmdrv.txt", driver)) {
    std::fprintf(stderr, "disktool: cannot read %ssbfmdrv.txt\n", dir.c_str());
    return false;
  }
  return writeIfChanged(out + "/sbfmdrv.com", std::vector<uint8_t>(driver.begin(), driver.end())) &&
         ok;
}
