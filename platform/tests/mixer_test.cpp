/*
 * Each test sets up a fresh mixer with a speaker divisor, samples or a stream callback, then pulls
 * audio with render and checks chosen positions in the buffer. Sources are set before the render
 * call that has to contain them.
 */
#include "mixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vpc::detail {
namespace {

// Counts steps from below zero to zero or above, so a square wave scores one per cycle; fewer than
// two samples give 0.
int rising_crossings(const std::vector<int16_t>& s) {
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

TEST(Mixer, SpeakerPlaysTheDivisorsFrequencyAndFallsSilentWhenOff) {
  Mixer m;
  std::vector<int16_t> out(kAudioRate);
  // The integer division gives 2711, which is about 440.1 Hz, and the buffer's ends may cut a
  // cycle, hence the tolerance of 2.
  m.set_speaker(1193182 / 440);
  m.render(out.data(), out.size());
  EXPECT_NEAR(rising_crossings(out), 440, 2);
  m.set_speaker(0);
  m.render(out.data(), out.size());
  EXPECT_EQ(out.back(), 0);
  EXPECT_EQ(out[out.size() / 2], 0);
}

TEST(Mixer, SampleAtItsOwnRateLastsItsDurationAndMixesWithOthers) {
  Mixer m;
  std::vector<int16_t> a(11025, 1000), b(22050, 2000);
  m.play(a.data(), a.size(), 11025, 1.0f);  // one second
  m.play(b.data(), b.size(), 44100, 1.0f);  // half a second
  std::vector<int16_t> out(kAudioRate + 100);
  m.render(out.data(), out.size());
  EXPECT_EQ(out[10], 3000);
  EXPECT_EQ(out[kAudioRate / 2 + 10], 1000);
  EXPECT_EQ(out[kAudioRate - 10], 1000);
  EXPECT_EQ(out[kAudioRate + 50], 0);
}

TEST(Mixer, LoudVoicesClipInsteadOfWrapping) {
  Mixer m;
  std::vector<int16_t> a(1000, 30000);
  m.play(a.data(), a.size(), kAudioRate, 1.0f);
  m.play(a.data(), a.size(), kAudioRate, 1.0f);
  std::vector<int16_t> out(100);
  m.render(out.data(), out.size());
  // The sum is 60000, which would wrap to -5536 in 16 bits.
  EXPECT_EQ(out[50], 32767);
}

TEST(Mixer, StopSilencesAndTheStreamIsMixedIn) {
  Mixer m;
  std::vector<int16_t> a(kAudioRate, 500);
  m.play(a.data(), a.size(), kAudioRate, 1.0f);
  m.stop_samples();
  // The callback captures nothing and reads the level through the user pointer, so the level has
  // to outlive the render.
  static int16_t level = -700;
  m.set_stream(
      [](int16_t* out, size_t n, void* user) {
        for (size_t i = 0; i < n; ++i) out[i] = *static_cast<int16_t*>(user);
      },
      &level);
  std::vector<int16_t> out(64);
  m.render(out.data(), out.size());
  EXPECT_EQ(out[10], -700);
}

}  // namespace
}  // namespace vpc::detail
