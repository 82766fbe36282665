// The score compiler of the disk tool, heard through the sequencer.
#include "song_score.h"

#include <gtest/gtest.h>

#include "fmdrv/cmf_sequencer.h"
#include "fmdrv_test/opl_log.h"

namespace {

constexpr const char* kHeader =
    "tempo 120\n"
    "meter 4\n"
    "instrument a 01 02 03 04 05 06 07 08 00 00 0A\n"
    "instrument b 11 12 13 14 15 16 17 18 00 00 0B\n";

struct Heard {
  int tick;
  int reg;
  int value;
};

// Compiles and plays a score, logging the key-on register writes by tick.
std::vector<Heard> hear(const std::string& body, std::vector<uint8_t>* cmfOut = nullptr) {
  std::vector<uint8_t> cmf;
  std::string error;
  EXPECT_TRUE(compileScore(std::string(kHeader) + body, cmf, error)) << error;
  if (cmfOut) *cmfOut = cmf;
  if (cmf.size() < 40) return {};
  auto word = [&](size_t at) { return cmf[at] | cmf[at + 1] << 8; };
  OplLog opl;
  fmdrv::CmfSequencer seq(opl);
  seq.setInstruments(cmf.data() + word(6), cmf.size() - word(6), word(36));
  // Drops anything written while loading the instruments, so tick 0 holds only what play() writes.
  opl.writes.clear();
  seq.play(cmf.data() + word(8), cmf.size() - word(8));
  std::vector<Heard> heard;
  int tick = 0;
  // The tick limit ends the loop for a song that never stops.
  for (; seq.playing() && tick < 100000; ++tick) {
    for (auto [reg, value] : opl.writes)
      if (reg >= 0xB0 && reg <= 0xB8) heard.push_back({tick, reg, value});
    // Clearing before tick() ties each write to one tick. Writes of the tick() that ends the song
    // are not logged, as the loop stops first.
    opl.writes.clear();
    seq.tick();
  }
  heard.push_back({tick, -1, 0});  // the tick the song ended at
  return heard;
}

TEST(SongScore, HeaderInstrumentsAndTiming) {
  std::vector<uint8_t> cmf;
  const auto heard = hear(
      "track 2 b gate 50\n"
      "  A4/4 r/8 A5/8 [ C4 ]2 r/4 |\n",
      &cmf);
  ASSERT_GE(cmf.size(), 40u + 32u);
  EXPECT_EQ(std::string(cmf.begin(), cmf.begin() + 4), "CTMF");
  EXPECT_EQ(cmf[12] | cmf[13] << 8, 96) << "120 quarters a minute at 48 ticks each";
  EXPECT_EQ(cmf[36], 2);
  EXPECT_EQ(cmf[22], 1) << "channel 2 marked in use";
  EXPECT_EQ(cmf[40 + 16], 0x11) << "second instrument block";
  // At 48 ticks a quarter, A4 takes 0 to 48 and the rest runs to 72; A5 and the two C4 take 24
  // each, up to 144, and r/4 fills the bar to 192. Bit 0x20 is key-on, so 0x32 becomes 0x12 on
  // release.
  const std::vector<std::pair<int, int>> expected = {
      {0, 0x32},                // A4 keyed on
      {24, 0x12},               // off at half its length
      {72, 0x36},               // A5 after the eighth rest
      {84, 0x16},  {96, 0x31},  // C4 twice, each keeping the last length (an eighth)
      {108, 0x11}, {120, 0x31}, {132, 0x11},
  };
  EXPECT_EQ(heard.back().tick, 192);
  ASSERT_EQ(heard.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(heard[i].tick, expected[i].first) << i;
    EXPECT_EQ(heard[i].value & 0x3F, expected[i].second) << i;
  }
}

TEST(SongScore, ChordsPhrasesAndTheSongEndAtTheLastBar) {
  std::vector<uint8_t> cmf;
  const auto heard = hear(
      "phrase ch C4+E4+G4/2\n"
      "track 0 a gate 100\n"
      "  @ch r/2 |\n",
      &cmf);
  int ons = 0;
  for (const Heard& h : heard)
    if (h.tick == 0 && (h.value & 0x20)) ++ons;
  EXPECT_EQ(ons, 3);
  // After the last note off the song waits out the rest to the bar's end.
  const std::vector<uint8_t> tail(cmf.end() - 8, cmf.end());
  // Note off for G4 (67) on channel 0, then 96 ticks for the half rest before the end-of-track
  // event FF 2F 00.
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x80, 67, 0x00, 96, 0xFF, 0x2F, 0x00}));
  EXPECT_EQ(heard.back().tick, 192);
}

TEST(SongScore, MistakesNameTheirLine) {
  struct Case {
    const char* body;
    const char* error;
  };
  // In the first row three quarters reach tick 144, short of the 192 of a bar. Unequal tracks and
  // too many notes at once are reported without a line number.
  const Case cases[] = {
      {"track 0 a\n C4/4 C4/4 C4/4 |\n", "line 6: bar line off the beat"},
      {"track 0 a\n H4/4\n", "line 6: bad note H4"},
      {"track 0 a\n C4/3\n", "line 6: bad length in C4/3"},
      {"track 0 a\n @nothing\n", "line 6: unknown phrase @nothing"},
      {"track 0 c\n", "line 5: unknown instrument c"},
      {"track 0 a\n C4/1\ntrack 1 a\n C4/2\n", "track 1 lasts 96 ticks, the others 192"},
      {"track 0 a\n C4+D4+E4+F4+G4+A4+B4+C5+D5+E5/1\n", "more than nine notes at tick 0"},
      {"track 0 a\n [ C4/4\n", "line 6: '[' without ']N'"},
      {"C4/4\n", "line 5: notes outside a phrase or track"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> cmf;
    std::string error;
    EXPECT_FALSE(compileScore(std::string(kHeader) + c.body, cmf, error)) << c.body;
    EXPECT_EQ(error, c.error) << c.body;
  }
}

}  // namespace
