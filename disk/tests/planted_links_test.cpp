// Both games' saves in a folder anyone may write to (sticky, as /tmp): a link
// another user planted there is not followed onto the player's own files,
// while the player's own link still is. Run headless from the built disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "vpc/testkit.h"

namespace {

namespace tk = vpc::testkit;

struct Save {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  std::string script;
  std::vector<std::pair<std::string, std::string>> env;  // values may name "SHARED"
  // In the shared folder, naming the same in the player's own folder.
  const char* linkName;
  const char* target;  // in the player's own folder, holding `before`
  std::string before;
  const char* notice;  // on stderr when the link is refused
};

// Ten entries below any score, so that a game quit at once enters a name.
std::string lowTable() {
  std::string table;
  for (int i = 0; i < 10; ++i) table += "Low                  -1\n";
  return table;
}

std::string replaced(std::string value, const std::string& shared) {
  const size_t at = value.find("SHARED");
  if (at != std::string::npos) value.replace(at, 6, shared);
  return value;
}

const Save kSaves[] = {
    {"kelvo's score file",
     "kelvo",
     {},
     "at 0.5 press P\nat 2 press Esc\nat 3 press Y\nat 4 type \"Eve\"\nat 5 press Enter\n"
     "at 6 press Q\n",
     {{"KELVO_SCORE_FILE", "SHARED/ZUBSCORE.DAT"}},
     "ZUBSCORE.DAT",
     "ZUBSCORE.DAT",
     lowTable(),
     "High scores are not kept: "},
    {"kelvo's settings.ini",
     "kelvo",
     {},
     "at 0.5 press O\nat 1 press J\nat 2 press Space\nat 3 press Q\n",
     {{"XDG_CONFIG_HOME", "SHARED"}, {"VPC_JOYSTICK", "1"}},
     "kelvo",
     "kelvo/settings.ini",
     "mine\n",
     "Settings are not kept: "},
    {"azmel.ini",
     "azmel",
     {"o"},
     "at 1.0 press Space\nat 2.0 press B\nat 3.0 press 2\nat 5.0 press S\n"
     "at 6.0 press D\nat 7.5 close\n",
     {{"XDG_CONFIG_HOME", "SHARED"}},
     "azmel",
     "azmel/azmel.ini",
     "0\r\n",
     // settings.ini lies behind the same link; the setup screen's message line
     // says that azmel.ini could not be saved.
     "Settings are not kept: "},
};

TEST(PlantedLinks, ASaveDoesNotFollowAnotherUsersLinkInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as a second user";
  for (const Save& s : kSaves) {
    for (const bool planted : {true, false}) {
      SCOPED_TRACE(std::string(s.what) + (planted ? ", link of another user" : ", own link"));
      tk::TempDir dir, mine;
      const std::string shared = dir.file("shared");
      ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
      ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
      ASSERT_TRUE(mine.write(s.target, s.before));
      // The link names the file, or the folder the save's path goes through.
      const std::string target = mine.file(s.linkName);
      const std::string link = shared + "/" + s.linkName;
      if (planted) {
        // The folders above must let the other user reach the shared one.
        dir.open_to_others();
        const tk::ChildResult planter = tk::as_nobody(
            [&] { return std::string(symlink(target.c_str(), link.c_str()) == 0 ? "made" : ""); });
        ASSERT_EQ(planter.text, "made");
      } else {
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
      }
      tk::RunOptions o;
      o.args = s.args;
      o.script = s.script;
      o.limit_seconds = 20;
      for (const auto& [name, value] : s.env) o.env.push_back({name, replaced(value, shared)});
      const tk::RunResult r = tk::run(std::string(VPC_DISK_DIR) + "/" + s.program, dir, o);
      EXPECT_TRUE(r.ok()) << tk::describe(r);
      if (planted) {
        EXPECT_EQ(mine.read(s.target), s.before) << "the player's file is left alone";
        EXPECT_FALSE(mine.exists(std::string(s.target) + ".bad"));
        EXPECT_NE(r.err.find(s.notice), std::string::npos) << r.err;
      } else {
        EXPECT_NE(mine.read(s.target), s.before) << "saved through the player's own link";
      }
    }
  }
}

}  // namespace
