// The program's song path on arbitrary files: loadSong, then playSong, a
// little playing time, stop and release, against the resident driver.
#include <fmdrv/driver.h>
#include <unistd.h>
#include <vpc/clock.h>
#include <vpc/lifecycle.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "music.h"

using namespace azmel;

namespace {
std::string songPath;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string base = "/tmp/music_song_fuzzer_" + std::to_string(getpid());
  songPath = base + ".cmf";
  setenv("VPC_HEADLESS", "1", 1);
  setenv("VPC_AUDIO", "/dev/null", 1);
  vpc::init("music song fuzzer");
  const std::string driver = base + ".com";
  if (std::FILE* f = std::fopen(driver.c_str(), "wb")) {
    const std::string text = fmdrv::programFileText();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  if (fmdrv::startProgram(driver) != 0) std::abort();
  std::remove(driver.c_str());
  initMusicDriver();
  if (music.driverVector == 0) std::abort();
  std::atexit([] { std::remove(songPath.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(songPath.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  Song song;
  if (loadSong(song, songPath.c_str()) && playSong(song)) {
    vpc::wait_ms(50);  // the driver plays a little of it
    stopMusic();
    resetMusicDriver();
  }
  if (song.block) freeSong(song);
  return 0;
}
