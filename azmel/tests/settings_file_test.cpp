#include "settings_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "game_state.h"
#include "temp_folder.h"

namespace {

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
  s.playerNames[4] = "";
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

class SettingsInFolder : public ::testing::Test {
 protected:
  void SetUp() override { folder_.emplace("azmel_ini_test_"); }
  void TearDown() override { folder_.reset(); }
  static std::string fileText() {
    std::ifstream in(userSettingsPath(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::optional<CurrentTempFolder> folder_;
};

TEST_F(SettingsInFolder, MissingFileGivesTheDefaults) {
  playerCount = 3;
  soundEffectsOn = false;
  trueFalseMode = true;
  playerNames[2] = "Someone";
  loadSettings();
  EXPECT_EQ(playerCount, 0);
  EXPECT_TRUE(soundEffectsOn);
  EXPECT_FALSE(trueFalseMode);
  EXPECT_EQ(playerNames[2], "Player 2");
}

TEST_F(SettingsInFolder, SaveThenLoad) {
  playerCount = 3;
  soundEffectsOn = true;
  trueFalseMode = false;
  for (int p = 1; p <= 4; ++p) playerNames[p] = "Player " + std::to_string(p);
  ASSERT_TRUE(saveSettings());
  EXPECT_EQ(fileText(), "3\r\ny\r\nn\r\nPlayer 1\r\nPlayer 2\r\nPlayer 3\r\nPlayer 4\r\n");
  EXPECT_EQ(userSettingsPath(), (folder_->path() / "config/azmel/azmel.ini").string());
  EXPECT_FALSE(std::filesystem::exists(kSettingsFileName)) << "the disk folder is not written";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_->path() / "config/azmel"),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file left";

  playerCount = 1;
  trueFalseMode = true;
  playerNames[1] = "Line\nbreak";  // a name stays on its own line
  ASSERT_TRUE(saveSettings());
  playerCount = 4;
  loadSettings();
  EXPECT_EQ(playerCount, 1);
  EXPECT_TRUE(trueFalseMode);
  EXPECT_EQ(playerNames[1], "Line break");
  EXPECT_EQ(playerNames[4], "Player 4");
}

TEST_F(SettingsInFolder, TheDiskFoldersFileIsTheDefaultUntilTheUserSaves) {
  std::ofstream(kSettingsFileName, std::ios::binary) << "3\r\nn\r\ny\r\nAnn\r\n";
  loadSettings();
  EXPECT_EQ(playerCount, 3);
  EXPECT_TRUE(trueFalseMode);
  EXPECT_EQ(playerNames[1], "Ann");
  playerCount = 2;
  ASSERT_TRUE(saveSettings());
  playerCount = 0;
  loadSettings();
  EXPECT_EQ(playerCount, 2) << "the user's own file wins";
}

TEST_F(SettingsInFolder, FailedSaveSaysSoAndWritesNothingElsewhere) {
  // A file where the config folder should be: the folder cannot be made.
  std::ofstream("config", std::ios::binary) << "x";
  playerCount = 4;
  EXPECT_FALSE(saveSettings());
  EXPECT_FALSE(std::filesystem::exists(kSettingsFileName));
}

}  // namespace
