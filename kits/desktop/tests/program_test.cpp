#include "desktopkit/program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vpc/desktop.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vpc/testkit.h"

namespace {

const desktopkit::ProgramText kText{"game", "", "A game.", nullptr};

desktopkit::WindowChoice choice(std::vector<std::string> args) {
  static std::vector<std::string> keep;
  keep = std::move(args);
  keep.insert(keep.begin(), "game");
  std::vector<char*> argv;
  for (auto& a : keep) argv.push_back(a.data());
  return desktopkit::window_choice(desktopkit::parse_options(int(argv.size()), argv.data(), kText,
                                                             desktopkit::window_options()));
}

TEST(WindowChoice, TranslatesTheWindowOptions) {
  struct Case {
    std::vector<std::string> args;
    std::optional<bool> fullscreen;
    int scale;
  };
  const Case cases[] = {
      {{}, std::nullopt, 0},
      {{"--fullscreen"}, true, 0},
      {{"--window", "--scale", "3"}, false, 3},
      {{"--scale=8", "--fullscreen"}, true, 8},
      {{"--window", "--fullscreen"}, false, 0},  // --window wins, whatever the order
      {{"--fullscreen", "--window"}, false, 0},
  };
  for (const Case& c : cases) {
    const desktopkit::WindowChoice w = choice(c.args);
    EXPECT_EQ(w.fullscreen, c.fullscreen) << testing::PrintToString(c.args);
    EXPECT_EQ(w.scale, c.scale) << testing::PrintToString(c.args);
  }
}

// settings.ini of "game" in a scratch config folder; the platform's window
// state is what set_window_options leaves (no window opens before init).
class ProgramSettings : public testing::Test {
 protected:
  void SetUp() override {
    const char* x = std::getenv("XDG_CONFIG_HOME");
    had_xdg_ = x != nullptr;
    if (x) saved_xdg_ = x;
    setenv("XDG_CONFIG_HOME", dir_.file("config").c_str(), 1);
  }
  void TearDown() override {
    had_xdg_ ? setenv("XDG_CONFIG_HOME", saved_xdg_.c_str(), 1) : unsetenv("XDG_CONFIG_HOME");
    vpc::set_window_options({});
  }
  // A start with this file and these options, then the player's Alt+Enter
  // when `switched`, then the exit's save.
  void run(const desktopkit::WindowChoice& options, bool switched) {
    desktopkit::ProgramSettings s;
    s.load("game");
    s.apply_window(options);
    if (switched) {
      vpc::WindowOptions w;
      w.fullscreen = !vpc::window_fullscreen();
      vpc::set_window_options(w);
    }
    desktopkit::KeyValueFile file = s.file();
    s.keep_window(file);
    ASSERT_TRUE(s.save(file));
  }
  std::string saved() const { return dir_.read("config/game/settings.ini"); }

  vpc::testkit::TempDir dir_;
  bool had_xdg_ = false;
  std::string saved_xdg_;
};

TEST_F(ProgramSettings, TheCommandLineWinsOverTheFileForThisRunOnly) {
  ASSERT_TRUE(dir_.write("config/game/settings.ini", "# mine\nfullscreen=on\nscale=3\n"));
  desktopkit::ProgramSettings s;
  s.load("game");
  s.apply_window({});
  EXPECT_TRUE(vpc::window_fullscreen());
  s.apply_window({false, 2});
  EXPECT_FALSE(vpc::window_fullscreen());

  run({false, 2}, false);  // nothing switched: the file stays as the user wrote it
  EXPECT_EQ(saved(), "# mine\nfullscreen=on\nscale=3\n");
}

TEST_F(ProgramSettings, OnlyASwitchOfThePlayersIsWritten) {
  run({}, false);  // no file, nothing changed: none is made
  EXPECT_EQ(dir_.read("config/game/settings.ini"), "");
  EXPECT_FALSE(dir_.exists("config/game"));

  run({}, true);
  EXPECT_EQ(saved(), "fullscreen=yes\n");
  run({}, true);  // the file now starts full screen; switched back
  EXPECT_EQ(saved(), "fullscreen=no\n");
}

TEST_F(ProgramSettings, ASaveTakesTheSwitchAsTheNewStart) {
  desktopkit::ProgramSettings s;
  s.load("game");
  s.apply_window({});
  vpc::WindowOptions w;
  w.fullscreen = true;
  vpc::set_window_options(w);
  desktopkit::KeyValueFile file = s.file();
  s.keep_window(file);
  file.set("music", "yes");
  ASSERT_TRUE(s.save(file));
  EXPECT_EQ(saved(), "fullscreen=yes\nmusic=yes\n");
  // A second save at the same exit finds nothing new.
  ASSERT_TRUE(dir_.write("config/game/settings.ini", "changed by hand\n"));
  file = s.file();
  s.keep_window(file);
  EXPECT_TRUE(s.save(file));
  EXPECT_EQ(saved(), "changed by hand\n");
}

// A settings.ini the game could not read whole is never written over, or the
// player's other lines would be lost for the one switch of this run. Root
// reads a file without read permission, so that case runs as another user
// who owns the folder.
TEST_F(ProgramSettings, AFileThatCouldNotBeReadIsNeverReplaced) {
  const std::string big = "# notes\n" + std::string(77 * 1024, '#') + "\nsound=yes\n";
  struct Case {
    const char* what;
    std::string bytes;
    mode_t mode;
  };
  const Case cases[] = {{"too big", big, 0644}, {"no read permission", "sound=yes\n", 0}};
  // The player switches to full screen and the game saves: false when refused.
  const auto saves = [] {
    desktopkit::ProgramSettings s;
    s.load("game");
    desktopkit::KeyValueFile file = s.file();
    file.set_bool("fullscreen", true);
    return s.save(file);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir_.file("config/game/settings.ini");
    ASSERT_TRUE(dir_.write("config/game/settings.ini", c.bytes));
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    if (c.mode == 0) {
      // The folder is the player's own, so that only the refusal keeps the file.
      dir_.hand_over();
      const vpc::testkit::ChildResult r =
          vpc::testkit::as_nobody([&] { return std::string(saves() ? "saved" : "refused"); });
      EXPECT_EQ(r.text, "refused") << r.err;
    } else {
      EXPECT_FALSE(saves());
    }
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(saved(), c.bytes);
  }
}

}  // namespace
