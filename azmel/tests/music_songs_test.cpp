// The three songs of the disk: CMF files the program accepts, that the
// sequencer plays to their end in one to two minutes.
#include <gtest/gtest.h>

#include <string>

#include <fmdrv_test/opl_log.h>
#include "fmdrv/cmf_sequencer.h"
#include "music.h"

using namespace azmel;

namespace {

// Joins two bytes, low byte first: 10h 01h gives 0110h. Nothing is checked here, so the caller
// must know that at + 1 is inside the block.
unsigned word(const Song& s, unsigned at) {
  return s.block[at] | s.block[at + 1] << 8;
}

TEST(DiskSongs, PassTheChecksAndPlayToTheirEnd) {
  for (int n = 1; n <= 3; ++n) {
    const std::string path = std::string(VPC_DISK_DIR) + "/azmel" + std::to_string(n) + ".cmf";
    SCOPED_TRACE(path);
    Song song;
    ASSERT_TRUE(loadSong(song, path.c_str()));
    // Covers the header words read below, the last of which takes bytes 36 and 37.
    ASSERT_GE(song.size, 40u);
    const unsigned instruments = word(song, 6), music = word(song, 8), ticks = word(song, 12),
                   count = word(song, 36);
    EXPECT_GE(ticks, 19u);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, 128u);
    // The table of 16-byte instruments must end where the music starts or earlier. With the next
    // check this also keeps the unsigned subtractions below from wrapping.
    ASSERT_LE(instruments + 16 * count, music);
    ASSERT_LT(music, song.size);

    OplLog opl;
    fmdrv::CmfSequencer seq(opl);
    seq.setInstruments(song.block.get() + instruments, song.size - instruments, count);
    ASSERT_TRUE(seq.play(song.block.get() + music, song.size - music));
    unsigned elapsed = 0, keyOns = 0;
    // The limit is 200 seconds of song time, so a song that never ends fails the test instead of
    // hanging it.
    while (seq.playing() && elapsed < 200 * ticks) {
      seq.tick();
      ++elapsed;
    }
    // Bit 20h in registers B0h to B8h is the key-on bit of the nine voices.
    for (auto [reg, value] : opl.writes)
      if (reg >= 0xB0 && reg <= 0xB8 && (value & 0x20)) ++keyOns;
    EXPECT_FALSE(seq.playing());
    const double seconds = static_cast<double>(elapsed) / ticks;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 120.0);
    EXPECT_GT(keyOns, 200u);
    // The last write to each voice must have released its key, or a note would sound on after the
    // end.
    for (int v = 0; v < 9; ++v) EXPECT_EQ(opl.last(0xB0 + v) & 0x20, 0) << "voice " << v;
    EXPECT_TRUE(freeSong(song));
  }
}

}  // namespace
