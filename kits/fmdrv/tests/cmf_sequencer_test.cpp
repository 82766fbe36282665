#include "fmdrv/cmf_sequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fmdrv_test/cmf_fixture.h"
#include "fmdrv_test/opl_log.h"

namespace {

using cmf_fixture::Bytes;

// Instrument 1 with recognisable register values.
constexpr std::array<uint8_t, 16> kBell = {0x21, 0x31, 0x4A, 0x05, 0xF3, 0xE4, 0x56, 0x67,
                                           0x01, 0x02, 0x0C, 0,    0,    0,    0,    0};

struct SequencerTest : ::testing::Test {
  SequencerTest() : seq(opl) {
    Bytes block(32, 0);
    std::copy(kBell.begin(), kBell.end(), block.begin() + 16);
    seq.setInstruments(block.data(), block.size(), 2);
  }
  void play(const Bytes& music) {
    song = music;
    opl.writes.clear();
    ASSERT_TRUE(seq.play(song.data(), song.size()));
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) seq.tick();
  }
  OplLog opl;
  fmdrv::CmfSequencer seq;
  Bytes song;
};

TEST_F(SequencerTest, NoteOnLoadsTheProgramsInstrumentAndKeysTheVoice) {
  play({0x00, 0xC0, 0x01, 0x00, 0x90, 69, 127, 0x10, 0xFF, 0x2F, 0x00});
  const std::vector<std::pair<int, int>> expected = {
      {0x20, 0x21}, {0x23, 0x31}, {0x40, 0x4A}, {0x43, 0x05}, {0x60, 0xF3},
      {0x63, 0xE4}, {0x80, 0x56}, {0x83, 0x67}, {0xE0, 0x01}, {0xE3, 0x02},
      {0xC0, 0x0C}, {0x43, 0x05},  // full velocity keeps the carrier level
      {0xA0, 0x44}, {0xB0, 0x32},  // A 440 Hz: block 4, F-number 580
  };
  EXPECT_EQ(opl.writes, expected);
  EXPECT_TRUE(seq.playing());
}

TEST_F(SequencerTest, SofterNotesAttenuateTheCarrier) {
  play({0x00, 0xC0, 0x01, 0x00, 0x90, 69, 63, 0x10, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(opl.last(0x43), 0x05 + 8);
}

TEST_F(SequencerTest, BothNoteOffFormsKeyOffOnlyThatNote) {
  struct Case {
    const char* name;
    Bytes off;
  };
  const Case cases[] = {
      {"note off event", {0x80, 69, 0x40}},
      {"note on with velocity 0", {0x90, 69, 0x00}},
      {"running status velocity 0", {69, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes music = {0x00, 0x90, 69, 100, 0x00, 0x90, 72, 100, 0x05};
    if (c.off[0] < 0x80) music.back() = 0x05;  // running status continues the 0x90s
    music.insert(music.end(), c.off.begin(), c.off.end());
    music.insert(music.end(), {0x10, 0xFF, 0x2F, 0x00});
    play(music);
    ASSERT_EQ(opl.last(0xB0), 0x32);         // 69 sounds on voice 0
    ASSERT_EQ(opl.last(0xB1) & 0x20, 0x20);  // 72 on voice 1
    ticks(4);
    EXPECT_EQ(opl.last(0xB0), 0x32) << "released early";
    ticks(1);
    EXPECT_EQ(opl.last(0xB0), 0x12) << "key bit cleared, pitch kept";
    EXPECT_EQ(opl.last(0xB1) & 0x20, 0x20) << "the other note goes on";
  }
}

TEST_F(SequencerTest, TransposeMovesEveryNote) {
  struct Case {
    int driverTranspose;
    Bytes prefix;  // channel controller events before the note
    int blockFnumHigh;
    int fnumLow;
  };
  const Case cases[] = {
      {12, {}, 0x36, 0x44},                     // A 880: block 5, same F-number
      {0, {0x00, 0xB0, 0x68, 12}, 0x36, 0x44},  // channel transpose up
      {0, {0x00, 0xB0, 0x69, 12}, 0x2E, 0x44},  // channel transpose down: block 3
      {-12, {0x00, 0xB0, 0x68, 12}, 0x32, 0x44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driverTranspose);
    seq.setTranspose(c.driverTranspose);
    Bytes music = c.prefix;
    music.insert(music.end(), {0x00, 0x90, 69, 127, 0x10, 0xFF, 0x2F, 0x00});
    play(music);
    EXPECT_EQ(opl.last(0xB0), 0x20 | c.blockFnumHigh);
    EXPECT_EQ(opl.last(0xA0), c.fnumLow);
  }
}

TEST_F(SequencerTest, ProgramChangeAppliesToLaterNotesOfThatChannelOnly) {
  play({0x00, 0xC1, 0x01,     // channel 1 takes instrument 1
        0x00, 0x90, 60, 127,  // channel 0 still plays instrument 0 on voice 0
        0x00, 0x91, 64, 127,  // channel 1 on voice 1
        0x10, 0xFF, 0x2F, 0x00});
  EXPECT_EQ(opl.last(0x20), 0x00);  // voice 0 modulator: the empty instrument 0
  EXPECT_EQ(opl.last(0x21), 0x21);  // voice 1 modulator: instrument 1
  EXPECT_EQ(opl.last(0xC1), 0x0C);
}

TEST_F(SequencerTest, EventsWaitTheirDeltaTicksAndTheSongEnds) {
  // Delta 200 is written in two bytes.
  play({0x00, 0x90, 60,   100,  0x81, 0x48, 0x80, 60,   0,    0x03, 0xF0, 0x02,
        0x11, 0x22, 0x00, 0xFF, 0x01, 0x01, 'x',  0x02, 0xFF, 0x2F, 0x00});
  ticks(199);
  EXPECT_EQ(opl.last(0xB0) & 0x20, 0x20);
  ticks(1);
  EXPECT_EQ(opl.last(0xB0) & 0x20, 0);
  ticks(4);
  EXPECT_TRUE(seq.playing()) << "exclusive data and text are skipped, not the end";
  ticks(1);
  EXPECT_FALSE(seq.playing());
}

TEST_F(SequencerTest, TheEndOfDataEndsTheSongAndReleasesItsNotes) {
  const Bytes cases[] = {
      {0x00, 0x90, 60, 100, 0x05},                          // no event after the last delta
      {0x00, 0x90, 60, 100, 0x05, 0x90, 61},                // an event cut short
      {0x00, 0x90, 60, 100, 0x05, 0xF0, 0x40, 1},           // exclusive data longer than the block
      {0x00, 0x90, 60, 100, 0x85, 0x85, 0x85, 0x85, 0x05},  // delta longer than four bytes
  };
  for (const Bytes& music : cases) {
    play(music);
    ticks(6);
    EXPECT_FALSE(seq.playing());
    EXPECT_EQ(opl.last(0xB0) & 0x20, 0);
  }
}

TEST_F(SequencerTest, MoreThanNineNotesStealTheOldest) {
  Bytes music;
  for (int n = 0; n < 10; ++n) music.insert(music.end(), {0x00, 0x90, uint8_t(50 + n), 100});
  music.insert(music.end(), {0x10, 0xFF, 0x2F, 0x00});
  play(music);
  // The tenth note took voice 0 again: key off, then on at the new pitch.
  const uint16_t bf = fmdrv::noteBlockFnum(59);
  EXPECT_EQ(opl.last(0xA0), bf & 0xFF);
  EXPECT_EQ(opl.last(0xB0), 0x20 | bf >> 8);
  for (int v = 1; v < 9; ++v) EXPECT_EQ(opl.last(0xB0 + v) & 0x20, 0x20);
}

TEST(NoteTable, PitchesFollowTheChipFormula) {
  // The OPL2 frequency is fnum * 49716 / 2^(20 - block).
  // Up to F#8: the chip tops out near 6.2 kHz.
  for (int note = 12; note <= 114; ++note) {
    const uint16_t bf = fmdrv::noteBlockFnum(note);
    const double hz = (bf & 1023) * 49716.0 / (1 << (20 - (bf >> 10)));
    const double want = 440.0 * std::pow(2.0, (note - 69) / 12.0);
    EXPECT_NEAR(hz / want, 1.0, 0.004) << note;
  }
}

TEST(ResetTest, SilencesTheChipAndEnablesWaveforms) {
  OplLog opl;
  fmdrv::CmfSequencer seq(opl);
  EXPECT_EQ(opl.last(0x01), 0x20);
  for (int v = 0; v < 9; ++v) EXPECT_EQ(opl.last(0xB0 + v), 0);
}

}  // namespace
