#include "sndkit/snd.h"

#include <gtest/gtest.h>
#include <vpc/testkit.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every sample at full positive (8-bit) or full negative (16-bit).
std::string writeWave(const std::string& path, int bits, int rate, int frames) {
  std::string data;
  for (int i = 0; i < frames; ++i) data += bits == 8 ? std::string("\xFF") : std::string("\0\x80", 2);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  const std::string file = vpc::testkit::wav_bytes(1, bits, rate, data);
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace

TEST(SampleKit, LoadsAnyRateAsEightBitSamplesAtTheKitRate) {
  const vpc::testkit::TempDir scratch;
  const std::string& dir = scratch.path();
  struct Case {
    int bits, rate, frames;
    uint32_t length;
    uint8_t first;
  };
  // 1000 frames at 11025 double to 2000, and at 44100 they halve to 500. Full positive loads as
  // 127 + 128 = 255, full negative as -128 + 128 = 0.
  const Case cases[] = {
      {8, 11025, 1000, 2000, 255}, {16, 44100, 1000, 500, 0}, {8, 22050, 7, 7, 255}};
  for (const Case& c : cases) {
    const std::string path = writeWave(dir + "/s.wav", c.bits, c.rate, c.frames);
    uint32_t length = 99;
    uint8_t* samples = snd_load_wav(path.c_str(), &length);
    ASSERT_NE(samples, nullptr) << c.bits << " bits at " << c.rate;
    EXPECT_EQ(length, c.length) << c.bits << " bits at " << c.rate;
    EXPECT_EQ(samples[0], c.first) << c.bits << " bits at " << c.rate;
    snd_free(samples);
  }
  // Starts at 99 so that the 0 set on failure can be seen.
  uint32_t length = 99;
  EXPECT_EQ(snd_load_wav((dir + "/missing.wav").c_str(), &length), nullptr);
  EXPECT_EQ(length, 0u);
}

TEST(SampleKit, SetUpWithoutAnAudioDeviceFailsWithTheKitText) {
  // Headless without a capture file there is no device.
  setenv("VPC_HEADLESS", "1", 1);
  unsetenv("VPC_AUDIO");
  const char* error = nullptr;
  EXPECT_EQ(snd_setup(&error), 0);
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error, "Cannot detect DSP");
  // Playing is then harmless.
  const uint8_t s[4] = {128, 200, 60, 128};
  // Without snd_start the kit is not started, so snd_play returns before it copies anything and
  // snd_stop leaves the device alone.
  snd_play(s, 4, 1);
  snd_stop();
  snd_shutdown();
}
