// The music routines of the program against the resident driver, on the
// headless platform with an audio device.
#include <fmdrv/driver.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vpc/clock.h>
#include <vpc/lifecycle.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <fmdrv_test/cmf_fixture.h>
#include <fmdrv_test/headless_platform.h>
#include "music.h"
#include "temp_folder.h"

using namespace azmel;

namespace fs = std::filesystem;
using cmf_fixture::Bytes;

namespace {

// One quarter second note at 96 ticks a second, then the end.
Bytes shortMusic() {
  // The delta time 0x18 is 24 ticks, and 24 / 96 gives the quarter second. The sequence ends with
  // the end-of-track event FF 2F 00.
  return {0x00, 0x90, 69, 100, 0x18, 0x80, 69, 0, 0x00, 0xFF, 0x2F, 0};
}

// Gives a test a temporary folder holding the driver's program file and three short songs, with
// the shared music state cleared. The driver is not started here, so that a test can also look at
// the program without it; the others call startDriver first.
struct MusicDriverTest : ::testing::Test {
  void SetUp() override {
    startHeadlessPlatformWithAudio();
    folder.emplace();
    dir = folder->root();
    std::ofstream("sbfmdrv.com", std::ios::binary) << fmdrv::programFileText();
    for (const char* name : {"azmel1.cmf", "azmel2.cmf", "azmel3.cmf"})
      write(name, cmf_fixture::makeCmf({cmf_fixture::organ()}, shortMusic()));
    music.driverVector = 0;
    music.error = 0;
    musicStatus.store(0);
  }
  void TearDown() override {
    // Only a block still held is freed, because many tests have already given theirs back.
    if (music.song.block) freeSong(music.song);
    fmdrv::unloadForTests();
    music.driverVector = 0;
    folder.reset();
  }
  void write(const char* name, const Bytes& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  // Starting the program file makes the driver resident, and only then can initMusicDriver find
  // its vector. The order cannot be swapped.
  void startDriver() {
    ASSERT_EQ(fmdrv::startProgram((dir / "sbfmdrv.com").string()), 0);
    initMusicDriver();
    ASSERT_EQ(music.driverVector, 0x80);
    ASSERT_EQ(music.error, 0);
  }
  // Gives up after 5000 ms, so a song that never ends cannot hang the run. It returns either way
  // without saying which, so a caller that cares checks the status byte afterwards.
  void waitForEnd() {
    const uint64_t start = vpc::millis();
    while (musicStatus.load() != 0 && vpc::millis() - start < 5000) vpc::idle(5);
  }
  std::optional<CurrentTempFolder> folder;
  fs::path dir;
};

TEST_F(MusicDriverTest, WithoutTheResidentDriverNothingIsCalled) {
  initMusicDriver();
  EXPECT_EQ(music.error, 100);
  EXPECT_EQ(music.driverVector, 0);
  ASSERT_TRUE(loadSong(music.song, "azmel1.cmf"));
  // The reason is set by hand after the load, so that the three refused calls below are seen to
  // leave it alone.
  music.error = 100;
  EXPECT_FALSE(playSong(music.song));
  EXPECT_FALSE(stopMusic());
  EXPECT_FALSE(resetMusicDriver());
  EXPECT_EQ(music.error, 100) << "the first failure stays the reason";
  // The exit happens in a child process, so the test run goes on and can compare the exit code
  // with the error number.
  EXPECT_EXIT(startSong(1), ::testing::ExitedWithCode(100), "");
}

TEST_F(MusicDriverTest, InstrumentLimitIs128) {
  startDriver();
  struct Case {
    int count;
    bool plays;
  };
  // The two rows sit on either side of the limit: 128 instruments play, 129 are refused with error
  // 400 and leave the status byte at 0.
  for (const Case c : {Case{128, true}, Case{129, false}}) {
    std::vector<std::array<uint8_t, 16>> instruments(static_cast<size_t>(c.count),
                                                     cmf_fixture::organ());
    write("many.cmf", cmf_fixture::makeCmf(instruments, shortMusic()));
    ASSERT_TRUE(loadSong(music.song, "many.cmf"));
    music.error = 0;
    EXPECT_EQ(playSong(music.song), c.plays) << c.count;
    EXPECT_EQ(music.error, c.plays ? 0 : 400) << c.count;
    EXPECT_EQ(musicStatus.load() != 0, c.plays);
    // Stopping must succeed even after a refused start. The song is then freed so that the next
    // row loads into an empty one.
    ASSERT_TRUE(stopMusic());
    ASSERT_TRUE(freeSong(music.song));
  }
}

TEST_F(MusicDriverTest, DamagedSongsFailToPlay) {
  startDriver();
  // CT passes the load; a music block beyond the file cannot be played.
  Bytes cmf = cmf_fixture::makeCmf({}, {});
  // Byte 8 is the low byte of the music block's offset, so the offset becomes at least 255, past
  // the end of this tiny file.
  cmf[8] = 0xFF;
  write("damaged.cmf", cmf);
  ASSERT_TRUE(loadSong(music.song, "damaged.cmf"));
  EXPECT_FALSE(playSong(music.song));
  EXPECT_EQ(music.error, 500);
}

TEST_F(MusicDriverTest, SongIsStartedKeptPlayingAndStopped) {
  startDriver();
  startSong(2);
  EXPECT_EQ(music.currentSong, 2);
  EXPECT_NE(musicStatus.load(), 0);
  keepSongPlaying();  // still playing: nothing to do
  EXPECT_NE(musicStatus.load(), 0);
  waitForEnd();
  EXPECT_EQ(musicStatus.load(), 0);
  keepSongPlaying();
  EXPECT_NE(musicStatus.load(), 0) << "an ended song starts again";
  // Status 0 alone does not tell an ended song from a stopped one. After stopSong the block is
  // gone too, and keepSongPlaying must leave the silence alone.
  stopSong();
  EXPECT_EQ(musicStatus.load(), 0);
  EXPECT_EQ(music.song.block, nullptr);
  keepSongPlaying();
  EXPECT_EQ(musicStatus.load(), 0) << "a stopped song stays stopped";
  stopSong();  // nothing plays: nothing happens

  // A song that ended by itself still gives its memory back.
  startSong(3);
  waitForEnd();
  stopSong();
  EXPECT_EQ(music.song.block, nullptr);
}

TEST_F(MusicDriverTest, SongFailuresEndTheProgramWithTheirNumber) {
  startDriver();
  // The file exists but does not start with CT, which gives 220, while the removed one gives 200.
  // Both fit in an exit code unchanged.
  write("azmel2.cmf", {'M', 'Z'});
  fs::remove("azmel3.cmf");
  EXPECT_EXIT(startSong(2), ::testing::ExitedWithCode(220), "");
  EXPECT_EXIT(startSong(3), ::testing::ExitedWithCode(200), "");
}

// Runs after the program's own exit steps: is the status byte still the driver's?
void probeStatusByteAfterExit() {
  static const Bytes notes = shortMusic();
  // Cleared first, so a value other than 0 at the end can only come from the play call. _exit then
  // reports the result without running further exit steps.
  musicStatus.store(0);
  fmdrv::Regs play;
  play.bx = fmdrv::kPlay;
  play.data = notes.data();
  play.dataSize = notes.size();
  fmdrv::call(music.driverVector, play);
  _exit(musicStatus.load() == 0 ? 0 : 3);
}

// Exit handlers run in reverse order of registration. Registered before startDriver, the probe
// runs after the program's own step and exits with 0; registered last, it runs first and exits
// with 3.
TEST_F(MusicDriverTest, AtProgramEndTheDriverLetsGoOfTheStatusByte) {
  EXPECT_EXIT(
      {
        std::atexit(probeStatusByteAfterExit);
        startDriver();
        startSong(1);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  // Without the exit step the probe sees its byte written.
  EXPECT_EXIT(
      {
        startDriver();
        std::atexit(probeStatusByteAfterExit);
        std::exit(0);
      },
      ::testing::ExitedWithCode(3), "");
}

}  // namespace
