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
  // Without a sound card the sound libraries report their search on stderr;
  // the program only needs to know there is no device.
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = kAudioRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kAudioFrames;
  want.callback = &SdlAudio::pull;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudio::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlAudio::lock() {
  if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudio::unlock() {
  if (device_) SDL_UnlockAudioDevice(device_);
}

void SdlAudio::speaker(uint32_t divisor) {
  lock();
  speaker_.change(mixer(), clock_.now_us(), divisor);
  unlock();
}

void SdlAudio::pull(void* user, Uint8* stream, int len) {
  auto* self = static_cast<SdlAudio*>(user);
  self->speaker_.fill(mixer(), reinterpret_cast<int16_t*>(stream), size_t(len) / 2,
                      self->clock_.now_us());
}

}  // namespace vpc::detail
