/*
 * Plays one long note through the player and judges it from the rendered samples alone: loudness,
 * pitch, the end of the song and the silence after it. Instrument and clock divisor are set once,
 * before the loop, so the second round also checks that play works again after a song has ended.
 */
#include "fmdrv/fm_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fmdrv_test/cmf_fixture.h"

namespace {

constexpr int kRate = 44100;

double rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t x : s) sum += double(x) * x;
  return std::sqrt(sum / s.size());
}

// Zero crossings upwards per second: the pitch of a pure tone.
double pitch(const std::vector<int16_t>& s) {
  int ups = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++ups;
  return ups * double(kRate) / s.size();
}

TEST(FmPlayer, PlaysInTuneAtTheClockRateThenFallsSilent) {
  fmdrv::FmPlayer player(kRate);
  // A sine carrier with no modulation: the note's pitch alone.
  const std::array<uint8_t, 16> sine = {0x21, 0x21, 0x3F, 0x00, 0xF0, 0xF0, 0x0F, 0x0F,
                                        0,    0,    0x01, 0,    0,    0,    0,    0};
  player.sequencer().setInstruments(sine.data(), sine.size(), 1);
  // A hundredth of the timer clock gives 100 ticks a second, so the delta 0x64 holds the note for
  // one second.
  player.setClockDivisor(static_cast<uint16_t>(fmdrv::kTimerClock / 100));
  // A4 for 100 ticks (one second), then the end.
  const cmf_fixture::Bytes music = {0x00, 0x90, 69, 127, 0x64, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0};
  // Half a second, so the first render stops inside the note and the second reaches its end.
  std::vector<int16_t> out(kRate / 2);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(player.sequencer().play(music.data(), music.size()));
    EXPECT_FALSE(player.render(out.data(), out.size()));
    EXPECT_GT(rms(out), 1000.0);
    // In half a second one crossing counts as 2 Hz, so the tolerance is two crossings around the
    // expected 220.
    EXPECT_NEAR(pitch(out), 440.0, 4.0);
    EXPECT_TRUE(player.render(out.data(), out.size())) << "ends after one second";
    EXPECT_FALSE(player.sequencer().playing());
    // Leaves the release time to fade; only the last buffer is checked.
    for (int i = 0; i < 4; ++i) player.render(out.data(), out.size());
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t x) { return x == 0; }));
  }
}

}  // namespace
