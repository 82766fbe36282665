#include "mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The speaker queue under a device whose pulls of 1024 frames come at given
// times (in frames of platform time since the start): the output frame at
// which a tone switched on at time `on` starts to sound.
struct Pulls {
  const char* what;
  std::vector<int64_t> at;  // when each pull comes
  int64_t on;               // when the program switches the speaker on
  int64_t sounds_at;        // the output frame it is heard from
};

uint64_t us_of(int64_t frames) {
  return uint64_t(frames) * 1000000 / kAudioRate;
}

TEST(SpeakerQueue, ChangesLandWhereTheirTimeFallsInTheStream) {
  constexpr int64_t kPull = 1024;
  auto steady = [](int64_t first, int n, std::vector<int64_t> v = {}) {
    for (int k = 0; k < n; ++k) v.push_back(first + k * kPull);
    return v;
  };
  const Pulls cases[] = {
      {"steady pulls: one buffer after the change", steady(0, 8), 3000, kPull + 3000},
      {"made just before the first pull: in step within it", steady(5000, 4), 5000 - 441,
       kPull - 441},
      {"made long before the first pull: heard from its first frame", steady(100000, 2), 0, 0},
      // A stall of the device shorter than the drift limit keeps the tie: the
      // tone comes that much later, but its length holds.
      {"a stall of 6000 frames", steady(5 * kPull + 6000, 12, steady(0, 5)), 5 * kPull + 6100,
       6 * kPull + 6000 + 100},
      // A longer one is a gap: the stream is tied to the clock afresh.
      {"a stall of 9000 frames", steady(5 * kPull + 9000, 4, steady(0, 5)), 5 * kPull + 9100,
       6 * kPull + 100},
      // A page renders blocks ahead of play in bursts (six here, 5120 frames
      // ahead of the clock): no gap, so no new tie; the change lands in the
      // first block rendered after it.
      {"six pulls at once", steady(kPull, 4, {0, 0, 0, 0, 0, 0}), 2000, 7 * kPull},
  };
  for (const Pulls& c : cases) {
    SCOPED_TRACE(c.what);
    Mixer m;
    SpeakerQueue q;
    std::vector<int16_t> out;
    bool switched = false;
    for (int64_t at : c.at) {
      if (!switched && c.on <= at) {
        q.change(m, us_of(c.on), 1193182 / 440);
        switched = true;
      }
      std::vector<int16_t> block(kPull);
      q.fill(m, block.data(), block.size(), us_of(at));
      out.insert(out.end(), block.begin(), block.end());
    }
    ASSERT_TRUE(switched);
    const auto first = std::find_if(out.begin(), out.end(), [](int16_t v) { return v != 0; });
    ASSERT_NE(first, out.end());
    EXPECT_NEAR(first - out.begin(), c.sounds_at, 1);
  }
}

TEST(SpeakerQueue, KeepsOnlyWhatCanStillBeHeardWhileNothingPulls) {
  Mixer m;
  SpeakerQueue q;
  // Ten minutes of notes, one every 10 ms, with no pull (a page before its first click).
  for (int64_t t = 0; t < 60000; ++t) q.change(m, uint64_t(t) * 10000, t % 2 ? 0 : 1193182 / 440);
  EXPECT_LT(q.pending(), 100u);
  // The last two (on 20 ms before the pull, off 10 ms before) still fall
  // inside its 23 ms, in step; those before only left the speaker off.
  std::vector<int16_t> out(1024);
  q.fill(m, out.data(), out.size(), 60000ull * 10000);
  EXPECT_EQ(q.pending(), 0u);
  EXPECT_EQ(out[10], 0);
  EXPECT_NE(out[1024 - 882 + 20], 0);
  EXPECT_EQ(out[1000], 0);
}

}  // namespace
}  // namespace vpc::detail
