#include "vpc/sound.h"

#include "machine.h"
#include "mixer.h"
#include "vpc/clock.h"

namespace vpc {
namespace detail {
// Made before main, so destroyed only after the exit-time teardown (an atexit
// step registered later) has rendered the last audio.
Mixer g_mixer;

Mixer& mixer() {
  return g_mixer;
}
namespace {
int g_open = -1;  // -1 not tried yet, 0 no device, 1 device

struct AudioLock {
  AudioLock() { backend().lock_audio(); }
  ~AudioLock() { backend().unlock_audio(); }
};
}  // namespace
}  // namespace detail

void detail::Backend::speaker(uint32_t divisor) {
  lock_audio();
  mixer().set_speaker(divisor);
  unlock_audio();
}

using detail::mixer;

bool audio_open() {
  if (detail::g_open < 0) detail::g_open = detail::backend().open_audio() ? 1 : 0;
  return detail::g_open == 1;
}

bool audio_available() {
  return detail::g_open == 1;
}

int play_sample(const int16_t* data, size_t frames, int rate, float volume) {
  if (!audio_open()) return -1;
  detail::backend().sound_starts();
  detail::AudioLock lock;
  return mixer().play(data, frames, rate, volume);
}

void stop_samples() {
  if (!audio_available()) return;
  detail::AudioLock lock;
  mixer().stop_samples();
}

void speaker_divisor(uint16_t divisor) {
  // The speaker is no sound card: it sounds whenever there is any device.
  if (!audio_open()) return;
  detail::backend().speaker(divisor ? divisor : 65536);
}

void speaker_tone(unsigned hz) {
  if (hz == 0) return speaker_off();
  if (hz < 19) hz = 19;
  if (hz > 20000) hz = 20000;
  speaker_divisor(uint16_t(kPitHz / hz));
}

void speaker_off() {
  if (!audio_available()) return;
  detail::backend().speaker(0);
}

void set_stream(StreamFill fill, void* user) {
  if (!audio_open()) return;
  if (fill) detail::backend().sound_starts();
  detail::AudioLock lock;
  mixer().set_stream(fill, user);
}

}  // namespace vpc
