// SOUND through the platform's speaker, headless: virtual time, and the mix
// captured into a WAV whose tones and lengths are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vpc/testkit.h"

namespace {

const std::string kMurvan = std::string(VPC_DISK_DIR) + "/murvan";

// Frequency of a stretch of samples, from its upward zero crossings.
double frequency(const vpc::testkit::Wav& wav, double from, double to) {
  const size_t a = static_cast<size_t>(from * wav.rate), b = static_cast<size_t>(to * wav.rate);
  int crossings = 0;
  for (size_t i = a + 1; i < b && i < wav.samples.size(); ++i)
    if (wav.samples[i - 1] < 0 && wav.samples[i] >= 0) ++crossings;
  return crossings / (to - from);
}

// Seconds from the first to the last sample of the speaker sounding.
double sounding(const vpc::testkit::Wav& wav) {
  size_t first = 0, last = 0;
  bool any = false;
  for (size_t i = 0; i < wav.samples.size(); ++i) {
    if (std::abs(wav.samples[i]) <= 1000) continue;
    if (!any) first = i;
    last = i;
    any = true;
  }
  return any ? static_cast<double>(last - first) / wav.rate : 0.0;
}

TEST(MurvanHeadlessSound, TonesPlayForTheirTicks) {
  vpc::testkit::TempDir dir;
  vpc::testkit::RunOptions options;
  options.args = {"SOUND", "440,", ".5,", "880,", ".5"};
  options.audio = true;
  const vpc::testkit::RunResult r = vpc::testkit::run(kMurvan, dir, options);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  const vpc::testkit::Wav wav = r.audio();
  ASSERT_TRUE(wav.valid());
  // Nine tick changes each (the first starts within a tick), then silence
  // until past 1.1 s.
  EXPECT_GT(sounding(wav), 17 / 18.2065);
  EXPECT_LT(sounding(wav), 18 / 18.2065 + 0.01);
  EXPECT_NEAR(frequency(wav, 0.05, 0.45), 1193182.0 / (1190000 / 440), 10);
  EXPECT_NEAR(frequency(wav, 0.55, 0.95), 1193182.0 / (1190000 / 880), 15);
  EXPECT_GE(wav.seconds(), 1.1);
}

TEST(MurvanHeadlessSound, RestsAndSilentCallsOpenNoSound) {
  vpc::testkit::TempDir dir;
  vpc::testkit::RunOptions options;
  options.args = {"SOUND", "30,", "2"};
  options.audio = true;
  const vpc::testkit::RunResult r = vpc::testkit::run(kMurvan, dir, options);
  ASSERT_TRUE(r.ok()) << vpc::testkit::describe(r);
  EXPECT_EQ(sounding(r.audio()), 0.0);
  options.args = {"PRINT", "\"x\""};
  const vpc::testkit::RunResult print = vpc::testkit::run(kMurvan, dir, options);
  ASSERT_TRUE(print.ok());
  EXPECT_NE(print.out.find("x"), std::string::npos);
}

}  // namespace
