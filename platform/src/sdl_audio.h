#pragma once
#include <SDL.h>

#include <cstdint>

#include "mixer.h"

// The window's sound card: SDL's audio device pulling the mixer from its own
// thread, with the speaker timed into what it pulls.

namespace vpc::detail {

class Backend;

// An open device has a thread that wakes for every buffer, sounding or not:
// after a quiet while on a page that waits for input the device is closed,
// and the next sound opens it again.
class SdlAudio {
 public:
  // Silence this long closes the device: past a page's own sounds (a
  // click, a jingle), short enough that a still page soon sleeps.
  static constexpr uint64_t kQuietUs = 2'000'000;

  // Speaker changes are timed by the clock's now_us().
  explicit SdlAudio(Backend& clock) : clock_(clock) {}
  ~SdlAudio() { close(); }
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False when there is no device to play on.
  bool open();
  void close();
  // A sound is about to start: the device opens again if it was closed.
  void wake();
  // Closes the device once all has been quiet for kQuietUs; when to look
  // again (kNever while closed).
  uint64_t close_if_quiet(uint64_t now);
  // Guards the mixer against the device's thread.
  void lock();
  void unlock();
  void speaker(uint32_t divisor);

 private:
  static void pull(void* user, Uint8* stream, int len);
  bool open_device();

  Backend& clock_;
  bool available_ = false;
  SDL_AudioDeviceID device_ = 0;
  // Guarded by the device lock:
  SpeakerQueue speaker_;
  uint64_t sounded_us_ = 0;  // when the last pull had anything to play
};

}  // namespace vpc::detail
