/*
 * Checks how the settings are turned into text, read back and kept on disk. The first tests work
 * on text alone through formatSettings and parseSettings; the rest run in a temporary folder,
 * where saveSettings and loadSettings pass the global settings through a file in the user's config
 * folder, with a file in the current folder as the fallback for reading. The failure and
 * concurrency tests check that a save either replaces the whole file or leaves the old one, with
 * no stray files beside it.
 */
#include "settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "game_state.h"
#include "temp_folder.h"
#include "vpc/testkit.h"

using namespace azmel;

namespace {

// The order of the lines is the format: player count, sound, true or false mode, then four names.
// All four names are written whatever the count is, and the last line is ended too.
TEST(SettingsFile, WritesSevenDosLines) {
  Settings s;
  s.playerCount = 3;
  EXPECT_EQ(formatSettings(s), "3\r\ny\r\nn\r\nPlayer 1\r\nPlayer 2\r\nPlayer 3\r\nPlayer 4\r\n");
  s.playerCount = 0;
  s.soundEffectsOn = false;
  s.trueFalseMode = true;
  s.playerNames[2] = "Ann";
  EXPECT_EQ(formatSettings(s), "0\r\nn\r\ny\r\nPlayer 1\r\nAnn\r\nPlayer 3\r\nPlayer 4\r\n");
}

TEST(SettingsFile, RoundTrip) {
  Settings s;
  s.playerCount = 4;
  s.soundEffectsOn = false;
  s.trueFalseMode = true;
  s.playerNames[1] = "Bo";
  // An empty last name leaves just a line end at the bottom of the text. It must come back as
  // empty, not as the default "Player 4".
  s.playerNames[4] = "";
  // 255 characters is the longest name that reading keeps, so it has to survive uncut.
  s.playerNames[3] = std::string(255, 'n');
  const Settings back = parseSettings(formatSettings(s));
  EXPECT_EQ(back.playerCount, 4);
  EXPECT_FALSE(back.soundEffectsOn);
  EXPECT_TRUE(back.trueFalseMode);
  for (int p = 1; p <= 4; ++p) EXPECT_EQ(back.playerNames[p], s.playerNames[p]) << p;
}

TEST(SettingsFile, ReadingEdgeCases) {
  struct Case {
    const char* text;
    int count;
    bool sound, trueFalse;
    const char* name1;
    const char* name4;
  };
  // A line that is absent keeps its default, while a line that is present but empty does not. In
  // the last case the empty second and third lines switch both options off and the fourth gives an
  // empty first name, but name 4 has no line and stays "Player 4".
  const Case cases[] = {
      {"2\r\ny\r\ny\r\nA\r\nB\r\nC\r\nD\r\n", 2, true, true, "A", "D"},
      {"2\ny\ny\nA\nB\nC\nD", 2, true, true, "A", "D"},                    // LF only, no final end
      {"1\r\nY\r\nY\r\nA\r\nB\r\nC\r\nD\r\n", 1, false, false, "A", "D"},  // upper case is off
      {"1\r\nyes\r\nnope\r\n", 1, true, false, "Player 1", "Player 4"},    // first character
      {"9\r\nn\r\nn\r\n", 0, false, false, "Player 1", "Player 4"},        // out of range: ask
      {"-1\r\n", 0, true, false, "Player 1", "Player 4"},
      {"two\r\nn\r\n", 0, false, false, "Player 1", "Player 4"},  // not a number
      {" 3 \r\n", 3, true, false, "Player 1", "Player 4"},
      {"3x\r\n", 0, true, false, "Player 1", "Player 4"},
      {"99999999999999999999\r\n", 0, true, false, "Player 1", "Player 4"},
      {"", 0, true, false, "Player 1", "Player 4"},
      {"4\r\n\r\n\r\n\r\n", 4, false, false, "", "Player 4"},  // empty lines read as empty
  };
  for (const Case& c : cases) {
    const Settings s = parseSettings(c.text);
    EXPECT_EQ(s.playerCount, c.count) << c.text;
    EXPECT_EQ(s.soundEffectsOn, c.sound) << c.text;
    EXPECT_EQ(s.trueFalseMode, c.trueFalse) << c.text;
    EXPECT_EQ(s.playerNames[1], c.name1) << c.text;
    EXPECT_EQ(s.playerNames[4], c.name4) << c.text;
  }
  // Names are cut to 255 characters.
  const Settings s = parseSettings("1\r\ny\r\nn\r\n" + std::string(300, 'q') + "\r\n");
  EXPECT_EQ(s.playerNames[1], std::string(255, 'q'));
}

// Gives each test a temporary folder. The optional lets SetUp and TearDown decide when the folder
// object is created and destroyed.
class SettingsInFolder : public ::testing::Test {
 protected:
  void SetUp() override { folder_.emplace(); }
  void TearDown() override { folder_.reset(); }
  // Returns an empty string when the file does not exist. Binary mode keeps the line ends as they
  // were written.
  static std::string fileText() {
    std::ifstream in(userSettingsPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::optional<CurrentTempFolder> folder_;
};

TEST_F(SettingsInFolder, MissingFileGivesTheDefaults) {
  // Values unlike the defaults go in first, so the checks pass only if loadSettings really resets
  // them.
  settings.playerCount = 3;
  settings.soundEffectsOn = false;
  settings.trueFalseMode = true;
  settings.playerNames[2] = "Someone";
  loadSettings();
  EXPECT_EQ(settings.playerCount, 0);
  EXPECT_TRUE(settings.soundEffectsOn);
  EXPECT_FALSE(settings.trueFalseMode);
  EXPECT_EQ(settings.playerNames[2], "Player 2");
}

TEST_F(SettingsInFolder, SaveThenLoad) {
  settings.playerCount = 3;
  settings.soundEffectsOn = true;
  settings.trueFalseMode = false;
  for (int p = 1; p <= 4; ++p) settings.playerNames[p] = "Player " + std::to_string(p);
  ASSERT_TRUE(saveSettings());
  EXPECT_EQ(fileText(), "3\r\ny\r\nn\r\nPlayer 1\r\nPlayer 2\r\nPlayer 3\r\nPlayer 4\r\n");
  EXPECT_EQ(userSettingsPath(), (folder_->root() / "config/azmel/azmel.ini").string());
  EXPECT_FALSE(std::filesystem::exists(kSettingsFileName)) << "the disk folder is not written";
  // Counts the directory entries: one means that azmel.ini is alone there.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->root() / "config/azmel"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left";

  settings.playerCount = 1;
  settings.trueFalseMode = true;
  settings.playerNames[1] = "Line\nbreak";  // a name stays on its own line
  ASSERT_TRUE(saveSettings());
  // A count different from the saved one shows that the 1 below came from the file and not from
  // memory.
  settings.playerCount = 4;
  loadSettings();
  EXPECT_EQ(settings.playerCount, 1);
  EXPECT_TRUE(settings.trueFalseMode);
  EXPECT_EQ(settings.playerNames[1], "Line break");
  EXPECT_EQ(settings.playerNames[4], "Player 4");
}

TEST_F(SettingsInFolder, FailedSaveKeepsTheOldFile) {
  settings.playerCount = 2;
  ASSERT_TRUE(saveSettings());
  const std::string before = fileText();
  // A file size limit of one byte makes the write fail (even for root).
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that saveSettings can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit tiny = saved;
  // Lowering just the soft limit allows it to be raised again afterwards; an ordinary process
  // cannot raise a lowered hard limit.
  tiny.rlim_cur = 1;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  settings.playerCount = 4;
  // The result is kept and checked later, because the limit applies to the whole process and would
  // also hit test output that goes to a file.
  const bool saved4 = saveSettings();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved4);
  EXPECT_EQ(fileText(), before);
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder_->root() / "config/azmel")) {
    ++entries;
    EXPECT_EQ(e.path().filename(), kSettingsFileName) << "left behind";
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(SettingsInFolder, TheDiskFoldersFileIsTheDefaultUntilTheUserSaves) {
  // The stream is a temporary, so the file is closed by the end of this statement, before
  // loadSettings reads it. Names 2 to 4 have no lines here.
  std::ofstream(kSettingsFileName, std::ios::binary) << "3\r\nn\r\ny\r\nAnn\r\n";
  loadSettings();
  EXPECT_EQ(settings.playerCount, 3);
  EXPECT_TRUE(settings.trueFalseMode);
  EXPECT_EQ(settings.playerNames[1], "Ann");
  settings.playerCount = 2;
  ASSERT_TRUE(saveSettings());
  // With 0 in memory, a 2 can come only from the saved file, as the disk folder's file says 3.
  settings.playerCount = 0;
  loadSettings();
  EXPECT_EQ(settings.playerCount, 2) << "the user's own file wins";
}

TEST_F(SettingsInFolder, FailedSaveSaysSoAndWritesNothingElsewhere) {
  // A file where the config folder should be: the folder cannot be made.
  std::ofstream("config", std::ios::binary) << "x";
  settings.playerCount = 4;
  EXPECT_FALSE(saveSettings());
  // A failed save must not fall back to writing into the current folder.
  EXPECT_FALSE(std::filesystem::exists(kSettingsFileName));
}

}  // namespace

namespace {

// Two games saving at the same moment: whoever renames last wins, and neither
// the file nor any read of it is ever a mix of the two.
TEST_F(SettingsInFolder, TwoGamesSavingAtOnceLeaveOneWholeFile) {
  Settings a, b;
  a.playerCount = 1;
  a.soundEffectsOn = true;
  a.trueFalseMode = true;
  b.playerCount = 4;
  b.soundEffectsOn = false;
  b.trueFalseMode = false;
  for (int p = 1; p <= kMaxPlayers; ++p) {
    // The two games differ in letters and in name length, 200 against 250, so a text made from
    // parts of both would equal neither.
    a.playerNames[p] = std::string(200, static_cast<char>('a' + p));
    b.playerNames[p] = std::string(250, static_cast<char>('P' + p));
  }
  const std::string textA = formatSettings(a), textB = formatSettings(b);
  std::vector<std::unique_ptr<vpc::testkit::Child>> games;
  for (int g = 0; g < 2; ++g) {
    // g is captured by value because the loop changes it while the child may still need it. An
    // empty result means success, and any other text is the failure message shown below.
    games.push_back(std::make_unique<vpc::testkit::Child>([&, g] {
      settings = g == 0 ? a : b;
      for (int i = 0; i < 300; ++i) {
        if (!saveSettings()) return std::string("a save failed");
      }
      return std::string();
    }));
  }
  int mixed = 0, reads = 0;
  for (bool running = true; running;) {
    const std::string text = fileText();
    ++reads;
    // An empty text is not counted, since the file does not exist until the first save is
    // complete.
    if (!text.empty() && text != textA && text != textB) ++mixed;
    // The state is checked after the read, so at least one read takes place even if both games
    // finish at once.
    running = games[0]->running() || games[1]->running();
  }
  for (int g = 0; g < 2; ++g) {
    const vpc::testkit::ChildResult r = games[g]->wait();
    EXPECT_TRUE(r.ok() && r.text.empty()) << "game " << g << ": " << r.text << r.err;
  }
  EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
  const std::string last = fileText();
  EXPECT_TRUE(last == textA || last == textB) << last;
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder_->root() / "config/azmel")) {
    ++entries;
    EXPECT_EQ(e.path().filename(), kSettingsFileName) << "left behind";
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
