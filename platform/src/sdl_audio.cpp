#include "sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "machine.h"

namespace vpc::detail {

namespace {

// Device buffer: about 23 ms, low enough for effects to feel immediate.
constexpr int kAudioFrames = 1024;

// Sends stderr to /dev/null while it lives.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

}  // namespace

bool SdlAudio::open() {
  {
    // Without a sound card the sound libraries report their search on
    // stderr; the program only needs to know there is no device.
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    available_ = open_device();
  }
  if (!available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return available_;
}

bool SdlAudio::open_device() {
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioFrames;
  want.callback = &SdlAudio::pull;
  want.userdata = this;
  sounded_us_ = clock_.now_us();
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::wake() {
  if (!available_ || device_) return;
  // The speaker's clock ties itself to the new device's first pull.
  speaker_ = SpeakerQueue{};
  QuietStderr quiet;
  open_device();  // a device gone since: the program plays on unheard
}

uint64_t SdlAudio::close_if_quiet(uint64_t now) {
  if (!device_) return kNever;
  SDL_LockAudioDevice(device_);
  const bool quiet = mixer().quiet() && speaker_.pending() == 0;
  if (!quiet) sounded_us_ = now;
  const uint64_t due = sounded_us_ + kQuietUs;
  SDL_UnlockAudioDevice(device_);
  if (now < due) return due;
  close();
  return kNever;
}

void SdlAudio::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudio::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::speaker(uint32_t divisor) {
  if (divisor) wake();
  lock();
  speaker_.change(mixer(), clock_.now_us(), divisor);
  unlock();
}

void SdlAudio::pull(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudio*>(user);
  const uint64_t now = self->clock_.now_us();
  if (!mixer().quiet() || self->speaker_.pending() > 0) self->sounded_us_ = now;
  self->speaker_.fill(mixer(), reinterpret_cast<int16_t*>(stream), size_t(len) / 2, now);
}

}  // namespace vpc::detail
