// The sample kit on the platform's audio device. Callers hold 8-bit samples;
// the kit keeps a 16-bit copy of each loaded sound for the device, which
// plays it straight from memory (so effects overlap).
#include "sndkit/snd.h"

#include <filekit/files.h>
#include <vpc/sound.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "sndkit/wav.h"

namespace sndkit {

// The kit's state, one instance.
struct State {
  // The device's 16-bit copy of each sound, by the caller's samples.
  std::map<const uint8_t*, std::vector<int16_t>> voices;
  bool started = false;  // snd_start found a device; snd_stop ends it
};
State state;

}  // namespace sndkit

namespace {

using sndkit::state;

// Regular files only, opened without blocking: a FIFO named as a sound must
// not hang the program.
std::vector<uint8_t> readFile(const char* path) {
  constexpr size_t kMaxFile = 64u << 20;
  const filekit::ReadResult file = filekit::read_regular_file(path, kMaxFile);
  if (!file.ok()) return {};
  return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
}

}  // namespace

uint8_t* snd_load_wav(const char* file, uint32_t* length) {
  *length = 0;
  if (file == nullptr) return nullptr;
  const std::vector<uint8_t> data = readFile(file);
  WavSound sound;
  if (data.empty() || !decodeWav(data.data(), data.size(), &sound)) return nullptr;
  std::vector<int16_t> wide = resampleTo(sound, kSndRate);
  if (wide.empty()) return nullptr;
  auto* samples = static_cast<uint8_t*>(std::malloc(wide.size()));
  if (samples == nullptr) return nullptr;
  for (size_t i = 0; i < wide.size(); ++i) samples[i] = static_cast<uint8_t>((wide[i] >> 8) + 128);
  *length = static_cast<uint32_t>(wide.size());
  state.voices[samples] = std::move(wide);
  return samples;
}

void snd_free(uint8_t* samples) {
  if (samples == nullptr) return;
  auto it = state.voices.find(samples);
  if (it != state.voices.end()) {
    // The device may still be reading the copy.
    vpc::stop_samples();
    state.voices.erase(it);
  }
  std::free(samples);
}

int snd_setup(const char** error) {
  if (!vpc::audio_open()) {
    if (error != nullptr) *error = "Cannot detect DSP";
    return 0;
  }
  if (error != nullptr) *error = "";
  return 1;
}

void snd_start() {
  state.started = vpc::audio_available();
}

void snd_play(const uint8_t* samples, uint32_t length, int repeat) {
  if (!state.started || samples == nullptr || length == 0 || repeat < 1) return;
  auto it = state.voices.find(samples);
  if (it == state.voices.end()) {
    // Samples the kit did not load: keep a 16-bit copy for as long as they may play.
    std::vector<int16_t> wide(length);
    for (uint32_t i = 0; i < length; ++i) wide[i] = static_cast<int16_t>((samples[i] - 128) * 256);
    it = state.voices.emplace(samples, std::move(wide)).first;
  }
  const size_t frames = std::min<size_t>(length, it->second.size());
  vpc::play_sample(it->second.data(), frames, kSndRate);
}

void snd_stop() {
  if (state.started) vpc::stop_samples();
  state.started = false;
}

void snd_shutdown() {
  state.started = false;
}
