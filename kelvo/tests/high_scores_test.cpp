// The high-score table's rules and its file: reading, writing, insertion.
#include "front/high_scores.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "vpc/testkit.h"

using namespace kelvo;

namespace {

// The layout is the name padded to 20 columns, one blank, the score and a newline. A four-digit
// score therefore makes a line of 20 + 1 + 4 + 1 = 26 characters, which is where the substr(0, 26)
// comparisons further down get their length.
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

// Looks at the first and last entries only, enough to tell the default table from one that was
// read; the full list is compared in the HighScoreTable tests.
bool isDefault(const HighScore* t) {
  return std::strcmp(t[0].name, "Orla Brenholt") == 0 && t[0].score == 16000 &&
         std::strcmp(t[9].name, "Pippa") == 0 && t[9].score == 1000;
}

// Binary mode keeps every byte as it is on disk, so comparisons see the real line ends. A file
// that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Fills the global table directly, without the file. Entry i is named after its rank, P1 to P10,
// so a test can tell which entry moved where. The vector must hold at least kHighScoreCount
// scores.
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
  // The name owns the first 20 columns, so a number may follow in column 21 with no blank between.
  // In the last case 20 letters and 59 blanks put the digit in column 80, the last one that still
  // counts; the next test puts it one further.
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
    // Drops line A, so the form under test becomes line one and B, with 900, line two. The check
    // of t[1] below then shows that the parser found the right start of the next line after a
    // carriage return or trailing text.
    const std::string rest = tenLines().substr(tenLines().find('\n') + 1);
    std::string text = c.first + rest;
    HighScore t[kHighScoreCount];
    ASSERT_TRUE(parseHighScores(text.data(), text.size(), t));
    EXPECT_STREQ(t[0].name, c.name);
    EXPECT_EQ(t[0].score, c.score);
    EXPECT_EQ(t[1].score, 900);
  }
}

// A damaged line costs only its own entry: the good ones among the first ten
// lines stay in their order, the places left are empty; a text without a
// single good line gives the default table.
TEST(HighScoreFile, DamagedLinesCostOnlyTheirOwnEntries) {
  const std::string good = tenLines();
  // Searching back from size - 2 steps over the final newline and finds the one that ends the
  // ninth line; the + 1 keeps that newline.
  const std::string nine = good.substr(0, good.rfind('\n', good.size() - 2) + 1);
  const std::string afterFirst = good.substr(good.find('\n') + 1);
  auto withThirdLine = [&](const std::string& third) {
    // Despite its name, second is the offset just past the second newline, where the third line
    // begins. The text from there to the next newline is swapped for the given line, which must
    // bring its own newline.
    const size_t second = good.find('\n', good.find('\n') + 1) + 1;
    return good.substr(0, second) + third + good.substr(good.find('\n', second) + 1);
  };
  struct Case {
    const char* what;
    std::string text;
    std::string kept;  // the first letters of the kept names; empty: the defaults
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"binary junk", std::string("\0\1\2\3\n\xff\xfe", 7), ""},
      {"nine good lines", nine, "ABCDEFGHI"},
      {"tenth line without its newline cut short", nine + "J", "ABCDEFGHI"},
      {"a short line", "Bob 5\n" + good, "ABCDEFGHI"},
      {"a name without a score", line("Ann", 5).substr(0, 21) + "\n" + good, "ABCDEFGHI"},
      {"a score that is no number", "Ann                  x5\n" + good, "ABCDEFGHI"},
      {"a score beyond 32 bits", "Ann                  99999999999\n" + good, "ABCDEFGHI"},
      {"a name of more than 20 characters", "An overlong name that goes on 9\n" + good,
       "ABCDEFGHI"},
      {"score in the 81st column", std::string(20, 'W') + std::string(60, ' ') + "8\n" + afterFirst,
       "BCDEFGHIJ"},
      {"a damaged line in the middle", withThirdLine("broken\n"), "ABDEFGHIJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HighScore t[kHighScoreCount];
    // Filled with junk first, so that places the parser left untouched would fail the checks for
    // empty names and zero scores.
    std::memset(t, 'x', sizeof t);
    EXPECT_FALSE(parseHighScores(c.text.data(), c.text.size(), t));
    if (c.kept.empty()) {
      EXPECT_TRUE(isDefault(t));
      EXPECT_STREQ(t[4].name, "Dana Corwick");
      continue;
    }
    for (size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_EQ(t[i].name[0], c.kept[i]) << i;
      // The expected score comes from the letter, not the index: for "ABDEFGHIJ" entry 2 is D,
      // with 1000 - 100 * 3 = 700. A name paired with another line's score would show here.
      EXPECT_EQ(t[i].score, 1000 - 100 * (c.kept[i] - 'A')) << i;
    }
    for (size_t i = c.kept.size(); i < kHighScoreCount; ++i) {
      EXPECT_STREQ(t[i].name, "") << i;
      EXPECT_EQ(t[i].score, 0) << i;
    }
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
  // The new score goes in front of the first entry strictly below it. 800 passes both older 800s
  // and lands at 4, before 600; 101 beats only the tenth and lands at 9; 100 beats nothing and
  // gives -1.
  const std::vector<int32_t> scores = {1000, 900, 800, 800, 600, 500, 400, 300, 200, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Insertion changes the global table, so it is set afresh for each case.
    setTable(scores);
    const int place = insertHighScore(c.score);
    EXPECT_EQ(place, c.place);
    if (place < 0) {
      // The last entry is still P10, so a refused score pushed nothing out.
      EXPECT_STREQ(scoreBoard.highScores[9].name, "P10");
      continue;
    }
    // The new entry comes without a name; filling it in is left to the caller.
    EXPECT_STREQ(scoreBoard.highScores[place].name, "");
    EXPECT_EQ(scoreBoard.highScores[place].score, c.score);
    // Above it nothing moved; below it everything moved down one, the tenth fell out.
    for (int i = 0; i < place; ++i) EXPECT_EQ(scoreBoard.highScores[i].score, scores[i]) << i;
    for (int i = place + 1; i < kHighScoreCount; ++i) {
      EXPECT_EQ(scoreBoard.highScores[i].score, scores[i - 1]) << i;
      // Entry i now holds what was at i - 1, which setTable named "P" plus i. With 800 entered at
      // 4, entry 5 is the old P5 with 600.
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
  // An empty entry is still written as a full line: 20 blanks for the name, the separating blank,
  // "0" and the newline, 23 characters.
  EXPECT_EQ(formatHighScores(scoreBoard.highScores).substr(0, 23), std::string(20, ' ') + " 0\n");
}

// Keeps the tests off the user's own scores: both variables that could name another place are
// unset and HOME points into a temporary folder. The table itself is global and is not reset here,
// so the tests below load it after choosing their path.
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
  // A relative home is no home: the password database's counts.
  unsetenv("KELVO_SCORE_FILE");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "relative/home", 1);
  const passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(highScoreFilePath(), std::string(pw->pw_dir) + "/.local/share/kelvo/ZUBSCORE.DAT");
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
  EXPECT_EQ(vpc::testkit::shell(
                ("test \"$(ls -A '" + dir.file("deep/data/kelvo") + "')\" = ZUBSCORE.DAT")).exit_code,
            0);

  setDefaultHighScores();
  loadHighScores();
  EXPECT_STREQ(scoreBoard.highScores[0].name, "Ann-B. 9            ");
  EXPECT_EQ(scoreBoard.highScores[0].score, 40000);
  EXPECT_EQ(scoreBoard.highScores[9].score, 2000);
  saveHighScores();
  EXPECT_EQ(readFile(path), text) << "a round trip changes nothing";
}

// A damaged file keeps its good lines. Left unchanged it is not written at
// all; replaced, it is first kept whole as NAME.bad.
TEST_F(HighScoreStore, DamagedFileIsKeptUnlessTheTableChangesAndThenSavedAsBad) {
  const std::string path = dir.file("ZUBSCORE.DAT");
  setenv("KELVO_SCORE_FILE", path.c_str(), 1);
  const std::string damaged = "broken line\n" + tenLines();
  disk_fixture::writeText(path, damaged);
  loadHighScores();
  EXPECT_EQ(scoreBoard.highScores[0].name[0], 'A');
  EXPECT_EQ(scoreBoard.highScores[8].name[0], 'I');
  saveHighScores();
  EXPECT_EQ(readFile(path), damaged) << "an unchanged table is not written back";
  EXPECT_FALSE(std::ifstream(path + ".bad").good());

  insertHighScore(5000);
  saveHighScores();
  EXPECT_EQ(readFile(path + ".bad"), damaged);
  const std::string saved = readFile(path);
  EXPECT_EQ(saved.substr(0, 26), line("", 5000));
  EXPECT_EQ(saved.substr(26, 26), line("A", 1000));
  // Saved once, the file is sound: a later save does not touch the copy.
  disk_fixture::writeText(path + ".bad", "kept");
  // The table has to change again, or the save would be skipped and prove nothing about the copy.
  insertHighScore(6000);
  saveHighScores();
  EXPECT_EQ(readFile(path + ".bad"), "kept");
}

TEST_F(HighScoreStore, AnUnchangedTableIsNotWrittenBack) {
  const std::string path = dir.file("ZUBSCORE.DAT");
  setenv("KELVO_SCORE_FILE", path.c_str(), 1);
  disk_fixture::writeText(path, tenLines());
  // Contents could not show a needless save, since the same table gives the same bytes. A new file
  // moved over the old one would have another inode number.
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  loadHighScores();
  saveHighScores();
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "not replaced";
}

// A save puts this session's entries into the table the file holds at that
// moment (another game saved meanwhile), equal scores below the older ones;
// an emptied table empties the file, with what came after the emptying.
TEST_F(HighScoreStore, ASaveMergesTheSessionsEntriesIntoTheFileAsItIsNow) {
  const std::string path = dir.file("ZUBSCORE.DAT");
  setenv("KELVO_SCORE_FILE", path.c_str(), 1);
  disk_fixture::writeText(path, tenLines());
  loadHighScores();
  std::strcpy(scoreBoard.highScores[insertHighScore(650)].name, "Mine");
  std::strcpy(scoreBoard.highScores[insertHighScore(250)].name, "Low");  // the last place
  // The other game's save: its entry at 650 and one at 950.
  std::string theirs = line("A", 1000) + line("Far", 950);
  for (int i = 1; i < 4; ++i) theirs += line(std::string(1, char('A' + i)), 1000 - 100 * i);
  theirs += line("Other", 650);
  for (int i = 4; i < 8; ++i) theirs += line(std::string(1, char('A' + i)), 1000 - 100 * i);
  disk_fixture::writeText(path, theirs);
  saveHighScores();
  std::string expected = line("A", 1000) + line("Far", 950);
  for (int i = 1; i < 4; ++i) expected += line(std::string(1, char('A' + i)), 1000 - 100 * i);
  expected += line("Other", 650) + line("Mine", 650);
  for (int i = 4; i < 7; ++i) expected += line(std::string(1, char('A' + i)), 1000 - 100 * i);
  EXPECT_EQ(readFile(path), expected) << "250 no longer makes the table";
  EXPECT_STREQ(scoreBoard.highScores[1].name, "Far                 ") << "the session's table too";
  saveHighScores();
  EXPECT_EQ(readFile(path), expected) << "saved once, the entries are not added again";

  clearHighScores();
  std::strcpy(scoreBoard.highScores[insertHighScore(70)].name, "New");
  disk_fixture::writeText(path, tenLines());
  saveHighScores();
  std::string emptied = line("New", 70);
  for (int i = 1; i < kHighScoreCount; ++i) emptied += line("", 0);
  EXPECT_EQ(readFile(path), emptied);
}

// Temporary files of saves killed mid-way go at the next save; one of a save
// that may still be running (a fresh one) stays.
TEST_F(HighScoreStore, SaveRemovesStaleTemporaries) {
  const std::string path = dir.file("ZUBSCORE.DAT");
  setenv("KELVO_SCORE_FILE", path.c_str(), 1);
  disk_fixture::writeText(path, tenLines());
  for (const char* name : {"ZUBSCORE.DAT.a1B2c3", "ZUBSCORE.DAT.XyZ789", "ZUBSCORE.DAT.fresh1"}) {
    disk_fixture::writeText(dir.file(name), "half a table");
  }
  // utimes takes the access time and then the modification time. Only two of the three files are
  // aged; the third keeps the time at which it was just written.
  const struct timeval hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimes(dir.file("ZUBSCORE.DAT.a1B2c3").c_str(), hourAgo), 0);
  ASSERT_EQ(utimes(dir.file("ZUBSCORE.DAT.XyZ789").c_str(), hourAgo), 0);
  loadHighScores();
  // Without a change the save would write nothing, and the cleaning is expected of a save that
  // does its work.
  insertHighScore(5000);
  saveHighScores();
  EXPECT_FALSE(std::ifstream(dir.file("ZUBSCORE.DAT.a1B2c3")).good());
  EXPECT_FALSE(std::ifstream(dir.file("ZUBSCORE.DAT.XyZ789")).good());
  EXPECT_TRUE(std::ifstream(dir.file("ZUBSCORE.DAT.fresh1")).good());
  EXPECT_EQ(readFile(path).substr(0, 26), line("", 5000));
}

// A score file that is a device, a FIFO or a folder is neither read (no hang)
// nor replaced: no scores are kept, and that is said once.
TEST_F(HighScoreStore, NoScoresAreKeptInWhatIsNotARegularFile) {
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    mode_t type;
  };
  const Case cases[] = {
      {"/dev/null", S_IFCHR}, {dir.file("fifo"), S_IFIFO}, {dir.file("folder"), S_IFDIR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    setenv("KELVO_SCORE_FILE", c.path.c_str(), 1);
    testing::internal::CaptureStderr();
    loadHighScores();
    EXPECT_TRUE(isDefault(scoreBoard.highScores));
    insertHighScore(50000);
    saveHighScores();
    saveHighScores();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "High scores are not kept: " + c.path + " is not a regular file\n");
    struct stat st {};
    ASSERT_EQ(stat(c.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.type);
  }
  EXPECT_EQ(vpc::testkit::shell("test \"$(ls -A '" + dir.file("folder") + "')\" = ''").exit_code, 0)
      << "nothing was written into the folder";
}

// A score file the game may not read is not replaced either. Its owner may
// write it but not read it; a child of another user plays the owner, as root
// reads everything.
TEST_F(HighScoreStore, AFileThatCannotBeReadIsNotReplaced) {
  const std::string path = dir.file("ZUBSCORE.DAT");
  disk_fixture::writeText(path, tenLines());
  ASSERT_EQ(chmod(path.c_str(), 0200), 0);
  dir.hand_over();
  const vpc::testkit::ChildResult r = vpc::testkit::as_nobody(
      [&] {
        setenv("KELVO_SCORE_FILE", path.c_str(), 1);
        testing::internal::CaptureStderr();
        loadHighScores();
        insertHighScore(50000);
        saveHighScores();
        return testing::internal::GetCapturedStderr();
      });
  ASSERT_TRUE(r.ok()) << r.err;
  EXPECT_EQ(r.text, "High scores are not kept: " + path + " cannot be read\n");
  EXPECT_EQ(readFile(path), tenLines());
}

TEST_F(HighScoreStore, FailedSaveIsSilentAndKeepsTheOldFile) {
  // The score file's folder is a plain file: nothing can be created there.
  disk_fixture::writeText(dir.file("blocker"), "x");
  setenv("KELVO_SCORE_FILE", (dir.file("blocker/ZUBSCORE.DAT")).c_str(), 1);
  loadHighScores();
  saveHighScores();
  EXPECT_FALSE(std::ifstream(dir.file("blocker/ZUBSCORE.DAT")).good());

  // A folder its owner may not write keeps the old file untouched (a child of
  // another user plays the owner, as root writes anywhere).
  const std::string locked = dir.file("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
  disk_fixture::writeText(locked + "/ZUBSCORE.DAT", tenLines());
  ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
  dir.hand_over();
  const vpc::testkit::ChildResult r = vpc::testkit::as_nobody(
      [&] {
        setenv("KELVO_SCORE_FILE", (locked + "/ZUBSCORE.DAT").c_str(), 1);
        loadHighScores();
        clearHighScores();
        saveHighScores();
        return std::string();
      });
  EXPECT_TRUE(r.ok()) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readFile(locked + "/ZUBSCORE.DAT"), tenLines());
  chmod(locked.c_str(), 0755);
}

TEST_F(HighScoreStore, SaveKeepsALinkAndThePermissionsOfTheFile) {
  const std::string real = dir.file("real.dat");
  const std::string link = dir.file("link.dat");
  disk_fixture::writeText(real, tenLines());
  ASSERT_EQ(chmod(real.c_str(), 0640), 0);
  // A save that simply moved its new file onto the configured path would replace the link and
  // leave real.dat as it was. Hence lstat below looks at the link itself and stat at its target.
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
