// kelvo in a real window under a private Xvfb server, read as a window
// manager would: its size from the options and the settings, the desktop
// pointer, pause on a real loss of focus, F12 in the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "vpc/testkit.h"
// Last: the X headers' macros (None, Bool, Status) clash with the test framework.
#include "vpc/x_display_test.h"
#include <X11/extensions/Xfixes.h>

namespace {

namespace tk = vpc::testkit;
using vpc::testkit::eventually;

// The scores go to the test's folder.
class DesktopWindow : public x_display::Fixture {
 protected:
  tk::RunOptions in_window(const tk::TempDir& dir, std::vector<std::string> args = {}) const {
    tk::RunOptions o = Fixture::in_window(std::move(args));
    o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});
    return o;
  }
};

constexpr unsigned long kLetters = 0xFFFF55;  // the platform's notices

TEST_F(DesktopWindow, TheWindowsSizeFollowsTheOptionsAndTheSettingsFile) {
  // Without a window manager a full-screen window keeps its size; it asks the
  // window manager for full screen, and the test listens for that.
  const struct {
    std::vector<std::string> args;
    const char* settings;
    int width, height;
    bool fullscreen;
  } cases[] = {
      {{}, nullptr, 960, 720, false},  // the largest whole step that fits 80% of 1280 x 1024
      {{"--scale", "2"}, nullptr, 640, 480, false},
      {{}, "scale=1\n", 320, 240, false},
      {{"--scale=2"}, "scale=1\n", 640, 480, false},  // the option wins
      {{"--fullscreen"}, nullptr, 960, 720, true},
      {{}, "fullscreen=yes\n", 960, 720, true},
      {{"--window"}, "fullscreen=yes\nscale=1\n", 320, 240, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " " + (c.settings ? c.settings : "-"));
    tk::TempDir dir;
    if (c.settings) {
      ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", c.settings));
    }
    Display* d = x_.dpy();
    x_display::RootWatcher wm(d);
    tk::Process p(std::string(VPC_DISK_DIR) + "/kelvo", dir, in_window(dir, c.args));
    const Window w = wait_for_window("Kelvo");
    ASSERT_NE(w, 0u) << tk::describe(p.wait());
    XWindowAttributes a{};
    EXPECT_TRUE(eventually([&] {
      return XGetWindowAttributes(d, w, &a) && a.width == c.width && a.height == c.height;
    })) << a.width << " x " << a.height;
    if (c.fullscreen) {
      EXPECT_TRUE(eventually([&] { return wm.asked_for_fullscreen(w); }));
    }
    close(w);
    EXPECT_EQ(wm.asked_for_fullscreen(w), c.fullscreen);
    EXPECT_EQ(p.wait().exit_code, 0);
  }
}

TEST_F(DesktopWindow, KelvoHidesTheDesktopPointerPausesWithoutFocusAndSaysWhereF12Wrote) {
  tk::TempDir dir;
  tk::Process p(std::string(VPC_DISK_DIR) + "/kelvo", dir, in_window(dir));
  const Window w = wait_for_window("Kelvo");
  ASSERT_NE(w, 0u) << tk::describe(p.wait());
  Display* d = x_.dpy();

  // The pointer over the window shows nothing; over the bare screen it shows.
  auto pointer_visible = [&] {
    XFixesCursorImage* c = XFixesGetCursorImage(d);
    if (!c) return true;
    bool any = false;
    for (int i = 0; i < c->width * c->height; ++i) any = any || (c->pixels[i] >> 24) != 0;
    XFree(c);
    return any;
  };
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, 1270, 1010);
  XFlush(d);
  EXPECT_TRUE(eventually(pointer_visible)) << "the screen's own pointer";
  XWarpPointer(d, None, w, 0, 0, 0, 0, 100, 100);
  XFlush(d);
  EXPECT_TRUE(eventually([&] { return !pointer_visible(); })) << "hidden over kelvo";

  // Play (P held until the title has gone), then give the focus to another
  // window: "PAUSED" over the frame.
  ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
  const unsigned long title = x_display::checksum(d, w, 0, 0, 960, 720);
  ASSERT_EQ(xdotool("keydown p"), 0);
  EXPECT_TRUE(eventually([&] { return x_display::checksum(d, w, 0, 0, 960, 720) != title; }));
  ASSERT_EQ(xdotool("keyup p"), 0);
  auto mark = [&] { return x_display::count_colour(d, w, 380, 320, 200, 80, kLetters); };
  const Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
  XMapWindow(d, other);
  XFlush(d);
  ASSERT_TRUE(eventually([&] {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, other, &a) && a.map_state == IsViewable;
  }));
  XSetInputFocus(d, other, RevertToParent, CurrentTime);
  XFlush(d);
  ASSERT_TRUE(eventually([&] { return mark() > 500; })) << mark();

  // Back to kelvo and a key: play goes on without the mark.
  ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
  ASSERT_EQ(xdotool("key space"), 0);
  EXPECT_TRUE(eventually([&] { return mark() < 100; })) << mark();

  // F12: the file in the pictures folder, named in the title for a while.
  ASSERT_EQ(xdotool("key F12"), 0);
  std::string shown;
  EXPECT_TRUE(eventually([&] {
    shown = x_display::window_name(d, w);
    return shown.rfind("Kelvo - screenshot kelvo-", 0) == 0;
  })) << shown;
  const std::string file = shown.substr(std::string("Kelvo - screenshot ").size());
  const tk::Image shot = tk::Image::load(dir.file(".vpc/pictures/" + file));
  EXPECT_EQ(shot.width(), 320);
  EXPECT_EQ(shot.height(), 200);
  EXPECT_TRUE(eventually([&] { return x_display::window_name(d, w) == "Kelvo"; }));

  close(w);
  const tk::RunResult r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
}

// The name entry takes what the font can draw: a letter with an accent, typed
// on the desktop's keyboard, is neither stored nor given a blank cell.
TEST_F(DesktopWindow, TheNameEntryTakesOnlyWhatItsFontDraws) {
  tk::TempDir dir;
  // Any finished game beats a table of negative scores: the name goes first.
  std::string table;
  for (int i = 0; i < 10; ++i) table += "Low                  -1\n";
  ASSERT_TRUE(dir.write("ZUBSCORE.DAT", table));
  Display* d = x_.dpy();
  // No repeats: a held Esc must not reach the quit dialog as a second key.
  XAutoRepeatOff(d);
  XFlush(d);
  tk::Process p(std::string(VPC_DISK_DIR) + "/kelvo", dir, in_window(dir));
  const Window w = wait_for_window("Kelvo");
  ASSERT_NE(w, 0u) << tk::describe(p.wait());
  ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);

  // Play, Esc held until the quit dialog takes Y, which ends the game: the
  // table, black but for its text, with the name entry on its first line.
  const unsigned long title = x_display::checksum(d, w, 0, 0, 960, 720);
  ASSERT_EQ(xdotool("keydown p"), 0);
  ASSERT_TRUE(eventually([&] { return x_display::checksum(d, w, 0, 0, 960, 720) != title; }));
  ASSERT_EQ(xdotool("keyup p"), 0);
  ASSERT_EQ(xdotool("keydown Escape"), 0);
  auto table_shown = [&] { return x_display::count_colour(d, w, 0, 0, 960, 720, 0) > 550000; };
  // A Y before the dialog is thrown away with the keys play left; one too
  // many lands in the name and is erased below.
  for (int i = 0; i < 10 && !table_shown(); ++i) {
    ASSERT_EQ(xdotool("key y"), 0);
    eventually(table_shown, 5);
  }
  ASSERT_TRUE(table_shown());
  ASSERT_EQ(xdotool("keyup Escape"), 0);
  ASSERT_EQ(xdotool("key BackSpace BackSpace BackSpace BackSpace"), 0);

  // The window shows 320 x 200 at three times the width and 3.6 times the
  // height; the name's cells (6 pixels wide from column 11) stand on row 20.
  auto cell_lit = [&](int column) {
    const int area = 15 * 18;
    return x_display::count_colour(d, w, 18 * column, 58, 15, 18, 0) < area;
  };
  ASSERT_EQ(xdotool("type Zo"), 0);
  ASSERT_EQ(xdotool("key eacute"), 0);
  ASSERT_EQ(xdotool("type x"), 0);
  ASSERT_TRUE(eventually([&] { return cell_lit(13) || cell_lit(14); }));
  EXPECT_TRUE(cell_lit(11) && cell_lit(12)) << "Z and o";
  EXPECT_TRUE(cell_lit(13)) << "x follows o";
  EXPECT_FALSE(cell_lit(14)) << "the accented letter left a gap";

  const unsigned long entry = x_display::checksum(d, w, 0, 0, 960, 720);
  ASSERT_EQ(xdotool("key Return"), 0);
  ASSERT_TRUE(eventually([&] { return x_display::checksum(d, w, 0, 0, 960, 720) != entry; }))
      << "the title";
  ASSERT_EQ(xdotool("key q"), 0);
  const tk::RunResult r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  const std::string saved = dir.read("ZUBSCORE.DAT");
  EXPECT_EQ(saved.substr(0, saved.find('\n')), "Zox                  0");
}

// Keys as a player's desktop delivers them: another layout, taps with no hold
// time, a window manager that binds Alt combinations.
class KeysWindow : public DesktopWindow {
 protected:
  unsigned long frame() const { return x_display::checksum(x_.dpy(), w_, 0, 0, 960, 720); }
  // kelvo's window, focused, showing the title.
  void start(const tk::TempDir& dir) {
    p_.emplace(std::string(VPC_DISK_DIR) + "/kelvo", dir, in_window(dir));
    w_ = wait_for_window("Kelvo");
    ASSERT_NE(w_, 0u) << tk::describe(p_->wait());
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w_)), 0);
    title_ = settled();
  }
  // Esc in play, and the quit dialog's white lines over the frame.
  void askToQuit(const char* keys) {
    auto white = [&] { return x_display::count_colour(x_.dpy(), w_, 315, 170, 342, 65, 0xFFFFFF); };
    const int before = white();
    ASSERT_EQ(xdotool(std::string("key ") + keys), 0);
    ASSERT_TRUE(eventually([&] { return white() > before + 1500; })) << "the quit dialog";
  }
  // The frame once it stays as it is (the title waiting for a key).
  unsigned long settled() const {
    unsigned long last = 0;
    EXPECT_TRUE(eventually([&] {
      const unsigned long now = frame();
      const bool same = now == last && now != 0;
      last = now;
      return same;
    }));
    return last;
  }
  // P tapped with no hold time at all, or held until play shows.
  void play(bool tap) {
    ASSERT_EQ(xdotool(tap ? "key --delay 0 p" : "keydown p"), 0);
    ASSERT_TRUE(eventually([&] { return frame() != title_; })) << "P starts play";
    if (!tap) {
      ASSERT_EQ(xdotool("keyup p"), 0);
    }
  }
  int pausedMark() const {
    return x_display::count_colour(x_.dpy(), w_, 380, 320, 200, 80, kLetters);
  }
  bool focused() const {
    Window f = 0;
    int revert = 0;
    XGetInputFocus(x_.dpy(), &f, &revert);
    return f == w_;
  }

  std::optional<tk::Process> p_;
  Window w_ = 0;
  unsigned long title_ = 0;
};

TEST_F(KeysWindow, LetterCommandsFollowTheLayout) {
  // On AZERTY the key labelled Q sits where A is on QWERTY; xdotool presses
  // keys by label, as the player does. Held down until the screen answers.
  ASSERT_EQ(tk::shell("DISPLAY=" + x_.name() + " setxkbmap fr").exit_code, 0);
  tk::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(start(dir));
  ASSERT_EQ(xdotool("keydown a"), 0);  // QWERTY's Q: no command here
  ASSERT_EQ(xdotool("keydown o"), 0);  // options
  EXPECT_TRUE(eventually([&] { return frame() != title_ || !p_->running(); }));
  ASSERT_EQ(xdotool("keyup o keyup a"), 0);
  // The options page stays; a game that quit has no window left to show it.
  settled();
  ASSERT_TRUE(p_->running()) << "A quit the game";
  ASSERT_EQ(xdotool("keydown space"), 0);
  ASSERT_TRUE(eventually([&] { return frame() == title_; })) << "Space goes back";
  ASSERT_EQ(xdotool("keyup space keydown q"), 0);  // the key labelled Q quits
  const tk::RunResult r = p_->wait();
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_FALSE(r.timed_out);
}

TEST_F(KeysWindow, ATapWithNoHoldTimeCounts) {
  tk::TempDir dir;
  ASSERT_NO_FATAL_FAILURE(start(dir));
  ASSERT_NO_FATAL_FAILURE(play(true));
  const int before = x_display::count_colour(x_.dpy(), w_, 300, 10, 360, 60, kLetters);
  ASSERT_EQ(xdotool("key --delay 0 F2"), 0);
  EXPECT_TRUE(eventually([&] {
    return x_display::count_colour(x_.dpy(), w_, 300, 10, 360, 60, kLetters) > before + 200;
  })) << "F2 tapped: the sound notice";
  ASSERT_NO_FATAL_FAILURE(askToQuit("--delay 0 Escape"));
  ASSERT_EQ(xdotool("key --delay 0 y"), 0);  // its yes: back to the title
  ASSERT_TRUE(eventually([&] { return frame() == title_; }));
  close(w_);
  EXPECT_EQ(p_->wait().exit_code, 0);
}

TEST_F(KeysWindow, DuringPlayAltCombinationsReachTheGameNotTheWindowManager) {
  if (access("/usr/bin/openbox", X_OK) != 0) GTEST_SKIP() << "openbox is not installed";
  Display* d = x_.dpy();
  const Atom wmCheck = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const struct {
    const char* settings;
    bool grab;
  } cases[] = {{nullptr, true}, {"grab=no\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "default");
    // openbox's own defaults: Alt+Esc lowers the window and takes the focus
    // away, Alt+Space opens its window menu.
    // The last one's mark on the root window would pass for this one.
    XDeleteProperty(d, DefaultRootWindow(d), wmCheck);
    XFlush(d);
    tk::TempDir wmHome;
    tk::RunOptions wmo = Fixture::in_window({"--config-file", "/etc/xdg/openbox/rc.xml"});
    wmo.env.push_back({"HOME", wmHome.path()});
    tk::Process wm("/usr/bin/openbox", wmHome, wmo);
    ASSERT_TRUE(eventually([&] {
      Atom type;
      int format;
      unsigned long n = 0, after = 0;
      unsigned char* data = nullptr;
      const bool found = XGetWindowProperty(d, DefaultRootWindow(d), wmCheck, 0, 1, False,
                                            XA_WINDOW, &type, &format, &n, &after, &data) ==
                             Success && n == 1;
      if (data) XFree(data);
      return found;
    })) << "openbox runs";
    // A window for the focus to go to when kelvo's is lowered.
    const Window other = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 50, 50, 0, 0, 0);
    XMapWindow(d, other);
    XFlush(d);
    tk::TempDir dir;
    if (c.settings) {
      ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", c.settings));
    }
    ASSERT_NO_FATAL_FAILURE(start(dir));
    ASSERT_NO_FATAL_FAILURE(play(false));
    if (c.grab) {
      // Esc reached the game: its quit dialog; N goes on playing.
      ASSERT_NO_FATAL_FAILURE(askToQuit("alt+Escape"));
      ASSERT_EQ(xdotool("key n"), 0);
      // Paused, the window manager has its keys back.
      ASSERT_EQ(xdotool("key Pause"), 0);
      ASSERT_TRUE(eventually([&] { return pausedMark() > 500; })) << "paused";
      ASSERT_EQ(xdotool("key alt+Escape"), 0);
      EXPECT_TRUE(eventually([&] { return !focused(); })) << "a pause does not grab";
      ASSERT_EQ(xdotool("windowactivate --sync " + std::to_string(w_)), 0);
      ASSERT_EQ(xdotool("key space"), 0);  // goes on
      ASSERT_TRUE(eventually([&] { return pausedMark() < 100; }));
      // Grabbed again: Alt+Esc is the game's, and Y goes back to the title.
      ASSERT_NO_FATAL_FAILURE(askToQuit("alt+Escape"));
      ASSERT_EQ(xdotool("key y"), 0);
      ASSERT_TRUE(eventually([&] { return frame() == title_; })) << "Alt+Esc was the game's";
      EXPECT_TRUE(focused());
      // Play is over: the window manager has its keys back.
      ASSERT_EQ(xdotool("key alt+Escape"), 0);
      EXPECT_TRUE(eventually([&] { return !focused(); })) << "the title does not grab";
    } else {
      ASSERT_EQ(xdotool("key alt+Escape"), 0);
      EXPECT_TRUE(eventually([&] { return !focused(); }))
          << "grab=no: the window manager lowered the window";
    }
    close(w_);
    EXPECT_EQ(p_->wait().exit_code, 0);
    p_.reset();
    XDestroyWindow(d, other);
  }
}

}  // namespace

// A recording made in the window (the high-score page and back, then Q) plays
// back in the window by itself, the live keys set aside, to the same end, and
// the replay writes no high-score table.
TEST_F(DesktopWindow, ARecordingMadeInTheWindowPlaysBackThere) {
  tk::TempDir dir;
  const std::string kelvo = std::string(VPC_DISK_DIR) + "/kelvo";
  const std::string recording = dir.file("play.rec");
  Display* d = x_.dpy();
  {
    tk::Process p(kelvo, dir, in_window(dir, {"--record", recording}));
    const Window w = wait_for_window("Kelvo");
    ASSERT_NE(w, 0u) << tk::describe(p.wait());
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
    auto shown = [&] { return x_display::checksum(d, w, 0, 0, 960, 720); };
    unsigned long title = 0;
    ASSERT_TRUE(eventually([&] { return (title = shown()) != 0; }));
    ASSERT_EQ(xdotool("keydown s"), 0);
    EXPECT_TRUE(eventually([&] { return shown() != title; })) << "the high-score page";
    ASSERT_EQ(xdotool("keyup s"), 0);
    ASSERT_EQ(xdotool("keydown space"), 0);
    EXPECT_TRUE(eventually([&] { return shown() == title; })) << "back on the title";
    ASSERT_EQ(xdotool("keyup space"), 0);
    ASSERT_EQ(xdotool("key q"), 0);
    EXPECT_EQ(p.wait().exit_code, 0);
  }
  const std::string script = dir.read("play.rec");
  for (const char* line : {" down S\n", " up S\n", " down Space\n", " down Q\n"})
    EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
  ASSERT_EQ(std::remove(dir.file("ZUBSCORE.DAT").c_str()), 0) << "the recorded run saved its table";

  tk::Process p(kelvo, dir, in_window(dir, {"--replay", recording}));
  const Window w = wait_for_window("Kelvo");
  ASSERT_NE(w, 0u) << tk::describe(p.wait());
  ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
  ASSERT_EQ(xdotool("key p"), 0);  // the player's keys do nothing during a replay
  const tk::RunResult r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_FALSE(dir.exists("ZUBSCORE.DAT"));
}
