// Song loading, the driver file search and the start-up switches: the music
// routines that need no driver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fmdrv_test/cmf_fixture.h>
#include "music.h"
#include "temp_folder.h"

using namespace azmel;

namespace fs = std::filesystem;

namespace {

// A scratch folder whose subfolder "cwd" is the current directory while the test runs.
struct ScratchDir : ::testing::Test {
  // Each value is copied into a string because a later setenv can change or free what getenv
  // pointed to. An unset variable is kept as nullopt, apart from one set to an empty string.
  void SetUp() override {
    folder.emplace("cwd");
    root = folder->root();
    for (const char* name : {"SOUND", "PATH"}) {
      const char* v = std::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  // A song is freed only if a block is still held, since freeing an empty one fails and sets error
  // 300. The variables go back to their saved values, or are unset again if they had none, so that
  // no search list leaks into the next test.
  void TearDown() override {
    if (music.song.block) freeSong(music.song);
    for (auto& [name, value] : saved) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    folder.reset();
  }
  // A bare name lands in the current directory, a path under root in its own subfolder. A bare
  // name has no parent, so the folder step is skipped for it.
  fs::path write(const fs::path& path, const std::vector<uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
  }
  std::optional<CurrentTempFolder> folder;
  fs::path root;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

using SongLoad = ScratchDir;

TEST_F(SongLoad, KeepsTheWholeFileAndChecksOnlyTheId) {
  const auto cmf = cmf_fixture::makeCmf({cmf_fixture::organ()}, cmf_fixture::endOfTrack());
  write("good.cmf", cmf);
  // Starts with CT but is otherwise damaged: the id test lets it through.
  write("damaged.cmf", {'C', 'T', 0xFF});
  ASSERT_TRUE(loadSong(music.song, "good.cmf"));
  EXPECT_EQ(music.error, 0);
  // This must stop the test on a mismatch, because the comparison below reads cmf.size() bytes
  // from the block.
  ASSERT_EQ(music.song.size, cmf.size());
  EXPECT_TRUE(std::equal(cmf.begin(), cmf.end(), music.song.block.get()));
  // The block is released before the same song is loaded again.
  ASSERT_TRUE(freeSong(music.song));
  EXPECT_TRUE(loadSong(music.song, "damaged.cmf"));
  EXPECT_EQ(music.song.size, 3u);
}

TEST_F(SongLoad, FailuresSetTheirErrorNumbers) {
  write("wrong.cmf", {'M', 'T', 'h', 'd', 0, 0});
  write("empty.cmf", {});
  write("c.cmf", {'C'});
  {
    // Seeking past the end leaves a gap, so the file is kMaxSongBytes + 1 bytes long though only
    // three are written. The inner scope closes the stream, so the file is complete before it is
    // loaded.
    std::ofstream big("big.cmf", std::ios::binary);
    big << "CT";
    big.seekp(kMaxSongBytes);
    big << 'x';  // one byte more than the memory takes
  }
  struct Case {
    const char* file;
    uint16_t error;
    // True where the file was already in memory when the id test refused it: the load fails, yet
    // the caller still has a block to free. A missing or oversized file leaves none.
    bool keepsBlock;
  };
  const Case cases[] = {
      {"missing.cmf", 200, false}, {"big.cmf", 210, false}, {"wrong.cmf", 220, true},
      {"empty.cmf", 220, true},    {"c.cmf", 220, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Song song;
    // Cleared so that the number checked below comes from this load and not from the case before.
    music.error = 0;
    EXPECT_FALSE(loadSong(song, c.file));
    EXPECT_EQ(music.error, c.error);
    EXPECT_EQ(song.block != nullptr, c.keepsBlock);
    if (song.block) {
      EXPECT_TRUE(freeSong(song));
    }
  }
}

// The first free sets the block to null, and that is how the second one is recognised and refused.
TEST_F(SongLoad, FreeingTwiceIsAMemoryError) {
  write("good.cmf", cmf_fixture::makeCmf({}, cmf_fixture::endOfTrack()));
  ASSERT_TRUE(loadSong(music.song, "good.cmf"));
  EXPECT_TRUE(freeSong(music.song));
  EXPECT_EQ(music.song.block, nullptr);
  EXPECT_FALSE(freeSong(music.song));
  EXPECT_EQ(music.error, 300);
}

using DriverFileSearch = ScratchDir;

// Copies of the driver are added from the last place searched to the first, so each step shows
// that the new one wins over those already there.
TEST_F(DriverFileSearch, SoundListThenCurrentDirectoryThenPath) {
  const std::vector<uint8_t> driver = {'x'};
  const fs::path soundA = root / "sb", soundB = root / "sb2", pathA = root / "bin",
                 pathB = root / "bin2";
  for (const auto& d : {soundA, soundB, pathA, pathB}) fs::create_directories(d);
  // SOUND is split at semicolons, PATH at colons.
  const std::string soundList = soundA.string() + ";" + soundB.string();
  const std::string pathList = pathA.string() + ":" + pathB.string();
  setenv("SOUND", soundList.c_str(), 1);
  setenv("PATH", pathList.c_str(), 1);

  EXPECT_EQ(findDriverFile(), "");
  write(pathB / "sbfmdrv.com", driver);
  EXPECT_EQ(findDriverFile(), (pathB / "sbfmdrv.com").string()) << "SOUND set, found on PATH";
  unsetenv("SOUND");
  EXPECT_EQ(findDriverFile(), (pathB / "sbfmdrv.com").string()) << "SOUND unset";
  setenv("SOUND", soundList.c_str(), 1);
  write(pathA / "sbfmdrv.com", driver);
  EXPECT_EQ(findDriverFile(), (pathA / "sbfmdrv.com").string()) << "PATH in order";
  write("sbfmdrv.com", driver);
  EXPECT_EQ(findDriverFile(), (root / "cwd" / "sbfmdrv.com").string()) << "before PATH";
  // SOUND now has a match too, but the copy in the current directory still wins.
  write(soundB / "sbfmdrv.com", driver);
  EXPECT_EQ(findDriverFile(), (root / "cwd" / "sbfmdrv.com").string())
      << "each list search looks in the current directory first";
  // With that copy gone, the one in the second SOUND folder is found ahead of both on PATH.
  fs::remove("sbfmdrv.com");
  EXPECT_EQ(findDriverFile(), (soundB / "sbfmdrv.com").string()) << "SOUND first";
  // soundA comes first in SOUND, so a search that only tested whether the name exists would stop
  // at this folder.
  fs::create_directories(soundA / "sbfmdrv.com");
  EXPECT_EQ(findDriverFile(), (soundB / "sbfmdrv.com").string()) << "a folder is no match";
}

TEST(MusicSwitches, TheLastPlusOrMinusDecides) {
  struct Case {
    std::vector<const char*> params;
    bool wanted;
  };
  // The first character of a parameter decides: "-s" counts as minus and "+x" as plus. Others, the
  // empty one included, change nothing, and with no switch at all music is wanted.
  const Case cases[] = {
      {{}, true},           {{"-"}, false},           {{"-", "+"}, true},  {{"+", "-"}, false},
      {{"-s", "2"}, false}, {{"-", "t", "m"}, false}, {{"+x", "3"}, true}, {{"", "m"}, true},
  };
  for (const Case& c : cases) {
    // The array starts with the program name and has no closing null pointer, so the count is the
    // only limit.
    std::vector<char*> argv = {const_cast<char*>("azmel")};
    for (const char* p : c.params) argv.push_back(const_cast<char*>(p));
    EXPECT_EQ(musicWanted(static_cast<int>(argv.size()), argv.data()), c.wanted)
        << ::testing::PrintToString(c.params);
  }
}

TEST(MusicErrorTexts, TableAndUnknownNumbers) {
  EXPECT_STREQ(musicErrorText(100), " SBFMDRV sound driver not found ");
  EXPECT_STREQ(musicErrorText(200), " CMF file not found ");
  EXPECT_STREQ(musicErrorText(210), " No memory free for CMF file ");
  EXPECT_STREQ(musicErrorText(220), " File not in CMF format ");
  EXPECT_STREQ(musicErrorText(300), " Memory allocation error occurred ");
  EXPECT_STREQ(musicErrorText(400), " Too many instruments defined ");
  EXPECT_STREQ(musicErrorText(500), " CMF data could not be played ");
  EXPECT_STREQ(musicErrorText(510), " CMF data could not be stopped ");
  ASSERT_NE(musicErrorText(110), nullptr);
  // Numbers between or beyond the table's entries give null, not the nearest text.
  for (int n : {0, 1, 101, 250, 999}) EXPECT_EQ(musicErrorText(n), nullptr) << n;
}

TEST(MusicErrorReport, WritesTheLineAndExitsWithTheNumber) {
  struct Case {
    uint16_t error;
    const char* line;
    int exitCode;
  };
  // An exit code keeps only the low eight bits, so 510 ends as 254. Error 42 has no text: its
  // number is padded to three digits and the line stays otherwise empty.
  const Case cases[] = {
      {200, " Error #200:  CMF file not found \n", 200},
      {510, " Error #510:  CMF data could not be stopped \n", 510 & 0xFF},
      {42, " Error #042: \n", 42},
  };
  const vpc::testkit::TempDir dir;
  const std::string out = dir.file("report.txt");
  for (const Case& c : cases) {
    // The exit happens in a child process, so music.error stays unchanged here. The child sends
    // stderr to the file, emptied for each case, so that the whole line can be compared exactly.
    EXPECT_EXIT(
        {
          if (!std::freopen(out.c_str(), "w", stderr)) std::abort();
          music.error = c.error;
          reportMusicError();
        },
        ::testing::ExitedWithCode(c.exitCode), "")
        << c.error;
    std::ifstream in(out);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, c.line);
  }
}

}  // namespace
