#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "vpc/sound.h"

// The one mixer behind the audio device: sampled voices at their own rates,
// the PC speaker's square wave through a gentle low-pass, and one generated
// stream. Not thread-safe: the caller guards it.

namespace vpc::detail {

class Mixer;
// The process's one mixer (sound.cpp); it outlives the exit-time teardown,
// which still renders into it.
Mixer& mixer();

class Mixer {
 public:
  static constexpr int kVoices = 16;

  void render(int16_t* out, size_t frames);

  int play(const int16_t* data, size_t frames, int rate, float volume);
  void stop_samples();
  // 0 switches the speaker off; otherwise the timer divisor (65536 for 0 on the PIT).
  void set_speaker(uint32_t divisor);
  bool speaker_on() const { return speaker_hz_ > 0; }
  // Nothing would be heard from here on: no voice, no stream, the speaker
  // off and its filter settled.
  bool quiet() const;
  // Muted, everything plays on unheard (the window is in the background).
  void set_muted(bool on) { muted_ = on; }
  // The player's loudness, 0..100 percent of everything that sounds.
  void set_gain(int percent) { gain_ = percent; }
  void set_stream(StreamFill fill, void* user) {
    fill_ = fill;
    user_ = user;
  }

 private:
  struct Voice {
    const int16_t* data = nullptr;
    size_t frames = 0;
    uint64_t pos = 0;   // 32.32 fixed point
    uint64_t step = 0;  // 32.32 fixed point
    float volume = 1.0f;
    int id = 0;
  };
  std::array<Voice, kVoices> voices_{};
  int next_id_ = 1;
  double speaker_hz_ = 0;
  double phase_ = 0;    // 0..1 within a cycle
  float filtered_ = 0;  // low-pass state of the speaker
  bool muted_ = false;
  int gain_ = 100;
  StreamFill fill_ = nullptr;
  void* user_ = nullptr;
  // Kept between calls: the audio thread should not allocate.
  std::vector<int32_t> acc_;
  std::vector<int16_t> stream_;
};

// The PC speaker timed into a stream that a device pulls a buffer at a time:
// each change lands at the output frame matching the moment it was made, one
// buffer later, so tone lengths survive the buffering. The stream's clock is
// tied to platform time at the first pull and again only when the two drift
// apart by more than kDriftFrames (an underrun, a stall). Not thread-safe: the
// caller guards it as it guards the mixer.
class SpeakerQueue {
 public:
  // About 190 ms. The page feeds its audio ahead of play (a queue of up to
  // two blocks of 1024 frames, refilled when the program next yields), so its
  // stream normally leads the clock by some 3,000 frames; a window's device
  // by one buffer. Beyond this it is no jitter but a gap.
  static constexpr int64_t kDriftFrames = 8192;

  // A change made at platform time at_us (times do not go back).
  void change(Mixer& m, uint64_t at_us, uint32_t divisor);
  // The device's pull of the next frames, at platform time now_us. Pulls are
  // at most kDriftFrames long.
  void fill(Mixer& m, int16_t* out, size_t frames, uint64_t now_us);
  size_t pending() const { return queue_.size(); }

 private:
  struct Change {
    uint64_t at_us;
    uint32_t divisor;
  };
  int64_t frame_of(uint64_t t) const;

  std::deque<Change> queue_;
  uint64_t frames_out_ = 0;
  bool clock_tied_ = false;
  uint64_t base_us_ = 0;
  int64_t base_frame_ = 0;
};

}  // namespace vpc::detail
