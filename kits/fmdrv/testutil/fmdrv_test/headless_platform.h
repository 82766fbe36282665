#pragma once
// Brings the headless platform up once per test process, with an audio
// device (its mix captured to a scratch WAV) so that the driver can start.
#include <vpc/lifecycle.h>
#include <vpc/testkit.h>

#include <cstdlib>

inline void startHeadlessPlatformWithAudio() {
  static bool started = false;
  if (started) return;
  started = true;
  // Made before init, so the platform's exit-time capture is written before
  // the folder goes.
  static const vpc::testkit::TempDir scratch;
  setenv("VPC_HEADLESS", "1", 1);
  setenv("VPC_AUDIO", scratch.file("fm_test.wav").c_str(), 1);
  vpc::init("fm test");
}
