// disktool SRC OUT: writes the whole data disk from its sources.
#include <cstdio>

#include "builders.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: disktool SRC OUT\n");
    return 2;
  }
  const std::string src = argv[1], out = argv[2];
  bool ok = buildKelvoDisk(src, out);
  ok = buildAzmelPictures(src, out) && ok;
  ok = buildAzmelSongs(src, out) && ok;
  ok = buildAzmelFiles(src, out) && ok;
  ok = buildLauncher(src, out) && ok;
  return ok ? 0 : 1;
}
