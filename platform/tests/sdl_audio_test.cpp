// The audio device through SDL's dummy driver: its thread runs only while
// there is something to play.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "backends.h"
#include "machine.h"
#include "vpc/vpc.h"

namespace vpc::detail {
namespace {

// The one device the backend opened (SDL numbers opened devices from 2).
SDL_AudioStatus device_status() {
  for (SDL_AudioDeviceID id = 2; id < 16; ++id) {
    const SDL_AudioStatus s = SDL_GetAudioDeviceStatus(id);
    if (s != SDL_AUDIO_STOPPED) return s;
  }
  return SDL_AUDIO_STOPPED;
}

// Waits (the platform's own waits, which sleep) until the device is in that
// state; false after 20 s of platform time.
bool wait_for(SDL_AudioStatus want) {
  for (int i = 0; i < 1000 && device_status() != want; ++i) wait_ms(20);
  return device_status() == want;
}

TEST(SdlAudio, TheDevicePausesInSilenceAndPlaysAgainForASound) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string err;
  auto b = make_sdl_backend("audio test", Settings{}, &err);
  ASSERT_NE(b, nullptr) << err;
  install_backend(std::move(b));
  ASSERT_TRUE(audio_open());
  ASSERT_TRUE(wait_for(SDL_AUDIO_PAUSED)) << "silence did not pause the device";

  static std::vector<int16_t> tone(4410, 8000);
  ASSERT_GT(play_sample(tone.data(), tone.size(), 44100, 1.0f), 0);
  EXPECT_EQ(device_status(), SDL_AUDIO_PLAYING);
  // Paused again only once the sound has been played out.
  ASSERT_TRUE(wait_for(SDL_AUDIO_PAUSED));

  speaker_tone(440);
  EXPECT_EQ(device_status(), SDL_AUDIO_PLAYING);
  wait_ms(800);
  EXPECT_EQ(device_status(), SDL_AUDIO_PLAYING) << "a sounding speaker was paused";
  speaker_off();
  EXPECT_TRUE(wait_for(SDL_AUDIO_PAUSED));
  install_backend(nullptr);
}

}  // namespace
}  // namespace vpc::detail
