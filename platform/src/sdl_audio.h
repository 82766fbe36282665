#pragma once
#include <SDL.h>

#include <cstdint>

#include "mixer.h"

// The window's sound card: SDL's audio device pulling the mixer from its own
// thread, with the speaker timed into what it pulls.

namespace vpc::detail {

class Backend;

class SdlAudio {
 public:
  // Speaker changes are timed by the clock's now_us().
  explicit SdlAudio(Backend& clock) : clock_(clock) {}
  ~SdlAudio() { close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when there is no device to play on.
  bool open();
  void close();
  // Guards the mixer against the device's thread.
  void lock();
  void unlock();
  void speaker(uint32_t divisor);

 private:
  static void pull(void* user, Uint8* stream, int len);

  Backend& clock_;
  SDL_AudioDeviceID device_ = 0;
  SpeakerQueue speaker_;  // guarded by the device lock
};

}  // namespace vpc::detail
