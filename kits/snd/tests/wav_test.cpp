#include "sndkit/wav.h"

#include <gtest/gtest.h>
#include <vpc/testkit.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A WAVE file with an extra chunk before the data (as many editors write).
std::vector<uint8_t> wave(int channels, int bits, int rate, const std::vector<uint8_t>& data,
                          int format = 1) {
  const std::string bytes = vpc::testkit::wav_bytes(
      channels, bits, rate, std::string(data.begin(), data.end()), format, true);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

TEST(WavDecode, EightAndSixteenBitMonoAndStereo) {
  struct Case {
    const char* what;
    int channels, bits, rate;
    std::vector<uint8_t> data;
    std::vector<int16_t> expected;
  };
  // 8-bit stereo 128 and 192 become 0 and 64 * 256, whose average is 32 * 256. In the last case
  // the little-endian pair 0x1000 and 0x3000 averages to 0x2000.
  const Case cases[] = {
      {"8-bit mono", 1, 8, 11025, {128, 255, 0}, {0, 127 * 256, -128 * 256}},
      {"16-bit mono", 1, 16, 44100, {0x34, 0x12, 0x00, 0x80}, {0x1234, -32768}},
      {"8-bit stereo averages", 2, 8, 8000, {128, 192, 0, 0}, {32 * 256, -128 * 256}},
      {"16-bit stereo", 2, 16, 22050, {0x00, 0x10, 0x00, 0x30}, {0x2000}},
  };
  for (const Case& c : cases) {
    const auto file = wave(c.channels, c.bits, c.rate, c.data);
    WavSound s;
    ASSERT_TRUE(decodeWav(file.data(), file.size(), &s)) << c.what;
    EXPECT_EQ(s.rate, c.rate) << c.what;
    EXPECT_EQ(s.samples, c.expected) << c.what;
  }
}

TEST(WavDecode, RefusesWhatIsNotPcmWave) {
  const auto good = wave(1, 8, 11025, {1, 2, 3});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", std::vector<uint8_t>()});
  cases.push_back({"compressed", wave(1, 8, 11025, {1, 2}, 2)});
  cases.push_back({"24-bit", wave(1, 24, 11025, {1, 2, 3})});
  cases.push_back({"six channels", wave(6, 8, 11025, {1, 2, 3, 4, 5, 6})});
  // The last 11 bytes are the data chunk's 8-byte header and its 3 samples, so the walk ends after
  // the format.
  cases.push_back({"no data chunk", std::vector<uint8_t>(good.begin(), good.end() - 11)});
  auto notWave = good;
  notWave[8] = 'A';
  notWave[9] = 'V';
  notWave[10] = 'I';
  notWave[11] = ' ';
  cases.push_back({"not WAVE", notWave});
  auto hugeChunk = good;
  // The LIST chunk claims more bytes than the file holds.
  hugeChunk[16] = 0xFF;
  hugeChunk[17] = 0xFF;
  hugeChunk[18] = 0xFF;
  hugeChunk[19] = 0x7F;
  // Bytes 16 to 19 are the LIST length, now 0x7FFFFFFF. The walk stops there, before it reaches
  // the format chunk.
  cases.push_back({"chunk past the end", hugeChunk});
  for (const Case& c : cases) {
    WavSound s;
    EXPECT_FALSE(decodeWav(c.bytes.data(), c.bytes.size(), &s)) << c.what;
  }
}

TEST(WavDecode, DataCutShortKeepsWhatIsThere) {
  auto file = wave(1, 16, 22050, {1, 0, 2, 0, 3, 0});
  file.resize(file.size() - 3);  // one and a half samples lost
  WavSound s;
  // The header still promises 6 bytes but 3 remain: one whole sample and half of the next, which
  // is dropped.
  ASSERT_TRUE(decodeWav(file.data(), file.size(), &s));
  EXPECT_EQ(s.samples, (std::vector<int16_t>{1}));
}

TEST(WavResample, LengthFollowsTheRateAndEndpointsKeep) {
  WavSound s;
  s.rate = 11025;
  s.samples = {0, 1000, 2000, 3000};
  const auto up = resampleTo(s, 22050);
  // 4 samples at twice the rate give 8, with a source step of 0.5.
  ASSERT_EQ(up.size(), 8u);
  EXPECT_EQ(up[0], 0);
  EXPECT_EQ(up[1], 500);  // halfway between the first two
  EXPECT_EQ(up[2], 1000);
  const auto same = resampleTo(s, 11025);
  EXPECT_EQ(same, s.samples);
  const auto down = resampleTo(s, 5512);
  // 4 * 5512 / 11025 is just under 2 and is cut to 1.
  EXPECT_EQ(down.size(), 1u);
}
