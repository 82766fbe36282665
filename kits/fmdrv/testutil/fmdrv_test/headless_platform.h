#pragma once
// Brings the headless platform up once per test process, with an audio
// device (its mix captured to a scratch WAV) so that the driver can start.
#include <unistd.h>
#include <vpc/lifecycle.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline void startHeadlessPlatformWithAudio() {
  static bool started = false;
  if (started) return;
  started = true;
  static const std::string wav =
      (std::filesystem::temp_directory_path() / ("fm_test_" + std::to_string(getpid()) + ".wav"))
          .string();
  setenv("VPC_HEADLESS", "1", 1);
  setenv("VPC_AUDIO", wav.c_str(), 1);
  vpc::init("fm test");
  std::atexit([] { std::filesystem::remove(wav); });
}
