// The high-score table's rules and its file: reading, writing, insertion.
#include "front/high_scores.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disk_fixture.h"

using namespace kelvo;

namespace {

std::string line(const std::string& name, long score) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%-20s %ld\n", name.c_str(), score);
  return buf;
}

// Ten good lines: names A..J padded to 20, scores 1000 down to 100.
std::string tenLines() {
  std::string text;
  for (int i = 0; i < kHighScoreCount; ++i) {
    text += line(std::string(1, static_cast<char>('A' + i)), 1000 - 100 * i);
  }
  return text;
}

bool isDefault(const HighScore* t) {
  return std::strcmp(t[0].name, "Orla Brenholt") == 0 && t[0].score == 16000 &&
         std::strcmp(t[9].name, "Pippa") == 0 && t[9].score == 1000;
}

std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void setTable(const std::vector<int32_t>& scores) {
  for (int i = 0; i < kHighScoreCount; ++i) {
    std::snprintf(scoreBoard.highScores[i].name, sizeof scoreBoard.highScores[i].name, "P%d",
                  i + 1);
    scoreBoard.highScores[i].score = scores[i];
  }
}

}  // namespace

TEST(HighScoreFile, GoodFileIsReadWithItsPadding) {
  HighScore t[kHighScoreCount];
  const std::string text = tenLines();
  ASSERT_TRUE(parseHighScores(text.data(), text.size(), t));
  EXPECT_STREQ(t[0].name, "A                   ");
  EXPECT_EQ(t[0].score, 1000);
  EXPECT_STREQ(t[9].name, "J                   ");
  EXPECT_EQ(t[9].score, 100);
  // Written again, the names stay 20 columns wide and the text is the same.
  EXPECT_EQ(formatHighScores(t), text);
}

TEST(HighScoreFile, AcceptedLineForms) {
  struct Case {
    const char* what;
    std::string first;
    const char* name;
    int32_t score;
  };
  const Case cases[] = {
      {"DOS line end", "Zed                  77\r\n", "Zed                 ", 77},
      {"no blank before the number", "Twenty characters!!!5\n", "Twenty characters!!!", 5},
      {"text after the number", "Kay                  12 points\n", "Kay                 ", 12},
      {"a score above 16 bits", "Big                  123456\n", "Big                 ", 123456},
      {"negative", "Neg                  -5\n", "Neg                 ", -5},
      {"score in the 80th column", std::string(20, 'W') + std::string(59, ' ') + "8\n",
       "WWWWWWWWWWWWWWWWWWWW", 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string rest = tenLines().substr(tenLines().find('\n') + 1);
    std::string text = c.first + rest;
    HighScore t[kHighScoreCount];
    ASSERT_TRUE(parseHighScores(text.data(), text.size(), t));
    EXPECT_STREQ(t[0].name, c.name);
    EXPECT_EQ(t[0].score, c.score);
    EXPECT_EQ(t[1].score, 900);
  }
}

TEST(HighScoreFile, DamagedFilesGiveTheWholeDefaultTable) {
  const std::string good = tenLines();
  const std::string nine = good.substr(0, good.rfind('\n', good.size() - 2) + 1);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"nine good lines", nine},
      {"tenth line without its newline cut short", nine + "J"},
      {"a short line", "Bob 5\n" + good},
      {"a name without a score", line("Ann", 5).substr(0, 21) + "\n" + good},
      {"a score that is no number", "Ann                  x5\n" + good},
      {"a score beyond 32 bits", "Ann                  99999999999\n" + good},
      {"binary junk", std::string("\0\1\2\3\n\xff\xfe", 7)},
      {"a name of more than 20 characters", "An overlong name that goes on 9\n" + good},
      {"score in the 81st column",
       std::string(20, 'W') + std::string(60, ' ') + "8\n" + good.substr(good.find('\n') + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HighScore t[kHighScoreCount];
    std::memset(t, 'x', sizeof t);
    EXPECT_FALSE(parseHighScores(c.text.data(), c.text.size(), t));
    EXPECT_TRUE(isDefault(t));
    EXPECT_STREQ(t[4].name, "Dana Corwick");
    EXPECT_EQ(t[4].score, 8000);
  }
  // The tenth line needs no newline of its own.
  HighScore t[kHighScoreCount];
  const std::string last = good.substr(0, good.size() - 1);
  EXPECT_TRUE(parseHighScores(last.data(), last.size(), t));
}

TEST(HighScoreTable, InsertionKeepsOlderEqualScoresAbove) {
  struct Case {
    const char* what;
    int32_t score;
    int place;  // -1: not entered
  };
  // Scores 1000, 900, 800, 800, 600, 500, 400, 300, 200, 100.
  const Case cases[] = {
      {"equal to the tenth", 100, -1},  {"below the tenth", 50, -1},
      {"just above the tenth", 101, 9}, {"equal to two entries", 800, 4},
      {"equal to the first", 1000, 1},  {"above all", 1001, 0},
      {"far beyond 16 bits", 70000, 0},
  };
  const std::vector<int32_t> scores = {1000, 900, 800, 800, 600, 500, 400, 300, 200, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setTable(scores);
    const int place = insertHighScore(c.score);
    EXPECT_EQ(place, c.place);
    if (place < 0) {
      EXPECT_STREQ(scoreBoard.highScores[9].name, "P10");
      continue;
    }
    EXPECT_STREQ(scoreBoard.highScores[place].name, "");
    EXPECT_EQ(scoreBoard.highScores[place].score, c.score);
    // Above it nothing moved; below it everything moved down one, the tenth fell out.
    for (int i = 0; i < place; ++i) EXPECT_EQ(scoreBoard.highScores[i].score, scores[i]) << i;
    for (int i = place + 1; i < kHighScoreCount; ++i) {
      EXPECT_EQ(scoreBoard.highScores[i].score, scores[i - 1]) << i;
      EXPECT_EQ(scoreBoard.highScores[i].name, "P" + std::to_string(i)) << i;
    }
  }
}

TEST(HighScoreTable, ClearEmptiesEveryEntryAndDefaultsAreTheTable) {
  setDefaultHighScores();
  const char* names[] = {"Orla Brenholt", "Tibor", "Quentin Marsh", "Hugo Pelling", "Dana Corwick",
                         "Ivy",           "Rex",   "Nell",          "Otto",         "Pippa"};
  const int32_t scores[] = {16000, 15000, 10000, 9000, 8000, 6000, 5000, 3000, 2000, 1000};
  for (int i = 0; i < kHighScoreCount; ++i) {
    EXPECT_STREQ(scoreBoard.highScores[i].name, names[i]);
    EXPECT_EQ(scoreBoard.highScores[i].score, scores[i]);
  }
  clearHighScores();
  for (const HighScore& e : scoreBoard.highScores) {
    EXPECT_STREQ(e.name, "");
    EXPECT_EQ(e.score, 0);
  }
  EXPECT_EQ(formatHighScores(scoreBoard.highScores).substr(0, 23), std::string(20, ' ') + " 0\n");
}

class HighScoreStore : public ::testing::Test {
 protected:
  disk_fixture::TempDir dir;
  void SetUp() override {
    unsetenv("KELVO_SCORE_FILE");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir.file("home")).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("KELVO_SCORE_FILE");
    unsetenv("XDG_DATA_HOME");
  }
};

TEST_F(HighScoreStore, PathFollowsTheEnvironment) {
  EXPECT_EQ(highScoreFilePath(), dir.file("home/.local/share/kelvo/ZUBSCORE.DAT"));
  setenv("XDG_DATA_HOME", "relative/data", 1);
  EXPECT_EQ(highScoreFilePath(), dir.file("home/.local/share/kelvo/ZUBSCORE.DAT"));
  setenv("XDG_DATA_HOME", (dir.file("data")).c_str(), 1);
  EXPECT_EQ(highScoreFilePath(), dir.file("data/kelvo/ZUBSCORE.DAT"));
  setenv("KELVO_SCORE_FILE", (dir.file("mine.dat")).c_str(), 1);
  EXPECT_EQ(highScoreFilePath(), dir.file("mine.dat"));
}

TEST_F(HighScoreStore, SaveCreatesTheFolderAndLoadReadsItBack) {
  setenv("XDG_DATA_HOME", (dir.file("deep/data")).c_str(), 1);
  loadHighScores();
  EXPECT_TRUE(scoreBoard.highScoresLoaded);
  EXPECT_TRUE(isDefault(scoreBoard.highScores)) << "no file yet";
  insertHighScore(40000);
  std::strcpy(scoreBoard.highScores[0].name, "Ann-B. 9");
  saveHighScores();
  const std::string path = dir.file("deep/data/kelvo/ZUBSCORE.DAT");
  const std::string text = readFile(path);
  EXPECT_EQ(text.substr(0, 27), "Ann-B. 9             40000\n");
  EXPECT_EQ(text.substr(27, 27), "Orla Brenholt        16000\n");
  // Nothing but the file is left in its folder.
  EXPECT_EQ(std::system(
                ("test \"$(ls -A '" + dir.file("deep/data/kelvo") + "')\" = ZUBSCORE.DAT").c_str()),
            0);

  setDefaultHighScores();
  loadHighScores();
  EXPECT_STREQ(scoreBoard.highScores[0].name, "Ann-B. 9            ");
  EXPECT_EQ(scoreBoard.highScores[0].score, 40000);
  EXPECT_EQ(scoreBoard.highScores[9].score, 2000);
  saveHighScores();
  EXPECT_EQ(readFile(path), text) << "a round trip changes nothing";
}

TEST_F(HighScoreStore, DamagedFileLoadsDefaultsAndIsReplacedOnSave) {
  const std::string path = dir.file("scores.dat");
  setenv("KELVO_SCORE_FILE", path.c_str(), 1);
  disk_fixture::writeText(path, tenLines().substr(0, 100));
  loadHighScores();
  EXPECT_TRUE(isDefault(scoreBoard.highScores));
  saveHighScores();
  EXPECT_EQ(readFile(path), formatHighScores(scoreBoard.highScores));
}

TEST_F(HighScoreStore, FailedSaveIsSilentAndKeepsTheOldFile) {
  // The score file's folder is a plain file: nothing can be created there.
  disk_fixture::writeText(dir.file("blocker"), "x");
  setenv("KELVO_SCORE_FILE", (dir.file("blocker/ZUBSCORE.DAT")).c_str(), 1);
  setDefaultHighScores();
  saveHighScores();
  EXPECT_FALSE(std::ifstream(dir.file("blocker/ZUBSCORE.DAT")).good());

  // A folder that cannot be written keeps the old file untouched (root may
  // write anyway, so this half runs only where permissions hold).
  const std::string locked = dir.file("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  disk_fixture::writeText(locked + "/ZUBSCORE.DAT", tenLines());
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  setenv("KELVO_SCORE_FILE", (locked + "/ZUBSCORE.DAT").c_str(), 1);
  clearHighScores();
  saveHighScores();
  const bool writable = access(locked.c_str(), W_OK) == 0;
  chmod(locked.c_str(), 0755);
  if (!writable) {
    EXPECT_EQ(readFile(locked + "/ZUBSCORE.DAT"), tenLines());
  }
}

TEST_F(HighScoreStore, SaveKeepsALinkAndThePermissionsOfTheFile) {
  const std::string real = dir.file("real.dat");
  const std::string link = dir.file("link.dat");
  disk_fixture::writeText(real, tenLines());
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  setenv("KELVO_SCORE_FILE", link.c_str(), 1);
  loadHighScores();
  insertHighScore(5000);
  saveHighScores();
  struct stat st {};
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(readFile(real).substr(0, 26), line("", 5000));
}
