// What kelvo keeps on disk, on the built disk and headless: the high-score
// table and the options saved as soon as they change (a kill afterwards loses
// nothing), and two games sharing one score file losing no entry.
#include <filekit/files.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <vpc/testkit.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tk = vpc::testkit;

namespace {

const std::string kKelvo = std::string(VPC_DISK_DIR) + "/kelvo";

std::string fileLine(const std::string& name, int score) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%-20s %d\n", name.c_str(), score);
  return buf;
}

// Entries below the score of a game quit at once (0); ten of them make the
// table, so that such a game ends in the name entry.
std::string lowLines(int count = 10) {
  std::string table;
  for (int i = 0; i < count; ++i) table += fileLine("Low", -1);
  return table;
}

// Play, Esc, Y: the name entry, where the name is typed; then the script
// goes on with `then`.
std::string toTheNameEntry(const std::string& name, const std::string& then) {
  return "at 0.5 press P\nat 2 press Esc\nat 3 press Y\nat 4 type \"" + name + "\"\n" + then;
}

bool shotTaken(const tk::TempDir& dir, const std::string& name) {
  return tk::Image::load(dir.file(".vpc/shots/" + name)).valid();
}

// The processes waiting for the flock on `file` (by its inode), as the
// kernel lists them.
int lockWaiters(const std::string& file) {
  struct stat st {};
  if (stat(file.c_str(), &st) != 0) return 0;
  const std::string inode = ":" + std::to_string(st.st_ino) + " ";
  std::ifstream locks("/proc/locks");
  int waiters = 0;
  for (std::string line; std::getline(locks, line);)
    if (line.find("-> FLOCK") != std::string::npos && line.find(inode) != std::string::npos)
      ++waiters;
  return waiters;
}

}  // namespace

// A SIGKILL (or a power cut) once the title is back loses nothing the player
// did: the entry and the sound switched off with F2 in play are on disk, and
// so is a switch of the options page while the page is still shown.
TEST(KelvoSaves, WhatThePlayerDidIsOnDiskBeforeAKill) {
  struct Case {
    const char* what;
    std::string script;
    const char* shot;  // taken once the change was made; then the kill
    std::string scores;
    std::string settings;
  };
  const Case cases[] = {
      {"the name entry ended",
       "at 0.5 press P\nat 1 press F2\nat 2 press Esc\nat 3 press Y\nat 4 type \"Kim\"\n"
       "at 5 press Enter\nat 6 shot title.png\n",
       "title.png", fileLine("Kim", 0) + lowLines(9), "sound=no\n"},
      {"a switch on the options page", "at 0.5 press O\nat 1 press J\nat 2 shot options.png\n",
       "options.png", lowLines(), "joystick=no\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    ASSERT_TRUE(dir.write("ZUBSCORE.DAT", lowLines()));
    tk::RunOptions o;
    o.script = c.script;
    o.audio = true;  // a sound card, so that F2 switches the sound
    o.env = {{"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")}, {"VPC_JOYSTICK", "1"}};
    tk::Process p(kKelvo, dir, o);
    const tk::RunResult r = p.signal_when([&] { return shotTaken(dir, c.shot); }, SIGKILL);
    EXPECT_EQ(r.signal, SIGKILL) << tk::describe(r);
    EXPECT_EQ(dir.read("ZUBSCORE.DAT"), c.scores);
    EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"), c.settings);
  }
}

// Two games on one score file, started together, each with an entry. In
// every round both have read the table before either saves; in the even
// rounds this test holds the file's lock until both wait for it, so that
// their saves meet head on, in the odd ones they save as they come.
TEST(KelvoSaves, TwoGamesAtOnceLoseNoEntry) {
  const int kRounds = 50;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const bool held = round % 2 == 0;
    tk::TempDir scores, run[2];
    const std::string file = scores.file("ZUBSCORE.DAT");
    ASSERT_TRUE(scores.write("ZUBSCORE.DAT", lowLines()));
    const std::string names[2] = {"Ann" + std::to_string(round), "Bo" + std::to_string(round)};
    std::unique_ptr<tk::Process> p[2];
    for (int i = 0; i < 2; ++i) {
      tk::RunOptions o;
      // Held: the games wait in the name entry until the test ends them
      // (SIGTERM: the exit's save); else Enter saves and Q quits.
      o.script = toTheNameEntry(names[i], held ? "at 5 shot typed.png\n"
                                               : "at 5 shot typed.png\nat 5.5 press Enter\n"
                                                 "at 6 press Q\n");
      o.env = {{"KELVO_SCORE_FILE", file}};
      o.timeout_seconds = 120;
      p[i] = std::make_unique<tk::Process>(kKelvo, run[i], o);
    }
    tk::RunResult r[2];
    if (held) {
      ASSERT_TRUE(tk::eventually([&] { return shotTaken(run[0], "typed.png"); }));
      ASSERT_TRUE(tk::eventually([&] { return shotTaken(run[1], "typed.png"); }));
      {
        const filekit::SaveLock lock(file);
        ASSERT_TRUE(lock.held());
        for (auto& process : p) process->signal(SIGTERM);
        // A game that does not wait for the lock ends meanwhile.
        EXPECT_TRUE(tk::eventually([&] {
          return lockWaiters(file + ".lock") == 2 || (!p[0]->running() && !p[1]->running());
        }));
      }
      for (int i = 0; i < 2; ++i) {
        r[i] = p[i]->wait();
        EXPECT_EQ(r[i].exit_code, 128 + SIGTERM) << tk::describe(r[i]);
      }
    } else {
      for (int i = 0; i < 2; ++i) {
        r[i] = p[i]->wait();
        EXPECT_EQ(r[i].exit_code, 0) << tk::describe(r[i]);
      }
    }
    // Both entries score 0: whichever saved first stays above.
    const std::string table = scores.read("ZUBSCORE.DAT");
    EXPECT_NE(table.find(fileLine(names[0], 0)), std::string::npos) << table;
    EXPECT_NE(table.find(fileLine(names[1], 0)), std::string::npos) << table;
    EXPECT_EQ(table.substr(table.size() - lowLines(8).size()), lowLines(8));
    EXPECT_EQ(table.size(), lowLines(8).size() + 2 * fileLine(names[0], 0).size());
    EXPECT_FALSE(scores.exists("ZUBSCORE.DAT.lock")) << "the lock file goes with the lock";
  }
}

// A settings.ini too big to be one (77 KB of the player's notes) is not
// replaced by the one switch changed on the options page; the game says so.
TEST(KelvoSaves, ASettingsFileThatCannotBeReadIsNotReplaced) {
  tk::TempDir dir;
  const std::string big = "# notes\n" + std::string(77 * 1024, '#') + "\njoystick=yes\n";
  ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", big));
  tk::RunOptions o;
  o.script = "at 0.5 press O\nat 1 press J\nat 2 press Space\nat 3 press Q\n";
  o.limit_seconds = 20;
  o.env = {{"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")}, {"VPC_JOYSTICK", "1"}};
  const tk::RunResult r = tk::run(kKelvo, dir, o);
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"), big);
  EXPECT_NE(r.err.find("Settings are not kept: " + dir.file(".vpc/config/kelvo/settings.ini") +
                       " is too big\n"),
            std::string::npos)
      << r.err;
}
