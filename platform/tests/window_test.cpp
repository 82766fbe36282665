// The window backend for real: programs in an Xvfb display, looked at and
// closed through the X server like a user's desktop would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vpc/testkit.h"
// Last: the X headers' macros (None, Bool, Status) clash with the test framework.
#include "vpc/x_display_test.h"

namespace {

using namespace std::chrono_literals;
using vpc::testkit::describe;
using vpc::testkit::Process;
using vpc::testkit::Rgb;
using vpc::testkit::RunOptions;
using vpc::testkit::TempDir;

using x_display::find_window;

using vpc::testkit::eventually;

Rgb pixel(Display* d, Window w, int x, int y) {
  XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return {};
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  return {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
}

void window_size(Display* d, Window w, int* width, int* height) {
  XWindowAttributes a{};
  XGetWindowAttributes(d, w, &a);
  *width = a.width;
  *height = a.height;
}

class WindowTest : public x_display::Fixture {
 protected:
  // The probe's window once `ready` holds for it, with the keyboard focus;
  // 0 (and a failure) when it does not come.
  Window focused_probe(Process& p, const std::function<bool(Window)>& ready) {
    const Window w = wait_for_window("probe", ready);
    if (w == 0) {
      ADD_FAILURE() << "the probe's window did not come:\n" << describe(p.wait());
      return 0;
    }
    EXPECT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
    return w;
  }
};

const Rgb kBlue{0, 0, 170}, kRed{170, 0, 0}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

TEST_F(WindowTest, ShowsTheFrameScaledAtFourThirdsAndMapsTheMouseBack) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"window"}));
  Display* d = x_.dpy();
  Window w = 0;
  ASSERT_TRUE(eventually([&] { return (w = find_window(d, DefaultRootWindow(d), "probe")) != 0; }))
      << describe(p.wait());
  // 1280 x 1024 screen: three whole steps, 960 x 720.
  ASSERT_TRUE(eventually([&] { return pixel(d, w, 10, 10) == kBlue; })) << pixel(d, w, 10, 10);
  int ww, wh;
  window_size(d, w, &ww, &wh);
  EXPECT_EQ(ww, 960);
  EXPECT_EQ(wh, 720);
  EXPECT_EQ(pixel(d, w, 959, 719), kRed);
  // Pixel (160, 100) is 3 wide and 3.6 tall: window rows 360 to 363.
  EXPECT_EQ(pixel(d, w, 480, 360), kWhite);
  EXPECT_EQ(pixel(d, w, 482, 363), kWhite);
  EXPECT_EQ(pixel(d, w, 483, 361), kRed);
  EXPECT_EQ(pixel(d, w, 481, 359), kRed);
  EXPECT_EQ(pixel(d, w, 481, 364), kRed);

  // A window of another shape: two steps (640 x 480), centred between black bars.
  // Until the program presents at the new size the window shows old or no
  // content, so wait for the whole new layout.
  XResizeWindow(d, w, 1000, 600);
  XFlush(d);
  const struct {
    int x, y;
    Rgb colour;
  } resized[] = {{100, 300, kBlack},
                 {181, 61, kBlue},
                 {818, 538, kRed},
                 {821, 300, kBlack},
                 {500, 59, kBlack}};
  EXPECT_TRUE(eventually([&] {
    for (const auto& c : resized)
      if (pixel(d, w, c.x, c.y) != c.colour) return false;
    return true;
  }));
  for (const auto& c : resized) EXPECT_EQ(pixel(d, w, c.x, c.y), c.colour) << c.x << ", " << c.y;

  // The pointer at window (180 + 101, 60 + 51) is mode pixel (50, 21).
  XWarpPointer(d, None, w, 0, 0, 0, 0, 180 + 101, 60 + 51);
  XFlush(d);
  EXPECT_TRUE(eventually([&] {
    return vpc::testkit::read_file(dir.file(".vpc/stdout")).find("mouse 50 21\n") !=
           std::string::npos;
  })) << vpc::testkit::read_file(dir.file(".vpc/stdout"));

  x_display::close_window(d, w);
  auto r = p.wait();
  EXPECT_EQ(r.exit_code, 3) << describe(r);
  EXPECT_NE(r.out.find("exit handler"), std::string::npos) << describe(r);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheDemoThroughItsExitRoutine) {
  TempDir dir;
  Process p(VPC_DEMO, dir, in_window());
  Display* d = x_.dpy();
  Window w = 0;
  ASSERT_TRUE(eventually([&] {
    return (w = find_window(d, DefaultRootWindow(d), "vpcdemo")) != 0;
  })) << describe(p.wait());
  ASSERT_TRUE(
      eventually([&] { return pixel(d, w, 959, 719) == kBlack && pixel(d, w, 40, 80) != kBlack; }));
  x_display::close_window(d, w);
  auto r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "vpcdemo: window closed\n") << describe(r);
}

TEST_F(WindowTest, SigtermRunsTheExitRoutine) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"window"}));
  Display* d = x_.dpy();
  ASSERT_TRUE(eventually([&] { return find_window(d, DefaultRootWindow(d), "probe") != 0; }))
      << describe(p.wait());
  p.signal(SIGTERM);
  auto r = p.wait();
  EXPECT_EQ(r.exit_code, 3) << describe(r);
  EXPECT_NE(r.out.find("exit handler"), std::string::npos);
}

// Upward zero crossings of a raw 16-bit mono file.
int crossings(const std::string& raw) {
  std::vector<int16_t> s(raw.size() / 2);
  std::memcpy(s.data(), raw.data(), s.size() * 2);
  int n = 0;
  for (size_t i = 1; i < s.size(); ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n;
}

TEST_F(WindowTest, SpeakerTonesKeepTheirLengthThroughTheAudioDevice) {
  // SDL's file-writing audio driver stands in for a sound card, in real time.
  TempDir dir;
  RunOptions o = in_window({"speaker"});
  o.env = {{"DISPLAY", x_.name()},
           {"SDL_AUDIODRIVER", "disk"},
           {"SDL_DISKAUDIOFILE", dir.file("out.raw")}};
  auto r = vpc::testkit::run(VPC_PROBE, dir, o);
  // The probe asks for half a second; on a busy machine its wait may end
  // late, so it says how long the speaker was on, from inside and outside.
  unsigned shortest = 0, longest = 0, ran = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "speaker on for %u to %u ms, audio for %u ms", &shortest,
                        &longest, &ran),
            3)
      << describe(r);
  ASSERT_GE(shortest, 499u);
  const std::string raw = dir.read("out.raw");
  ASSERT_GT(raw.size(), 44100u);
  // A device that fell far behind real time (the speaker queue's drift limit,
  // eight of its buffers) is set back in step with the program, cutting what
  // it had not played: then a length cannot be judged. Written frames short of the time it ran show
  // that (the file driver makes up less than a buffer in a second).
  const double behind_ms = ran - double(raw.size() / 2) * 1000 / 44100;
  if (behind_ms > 3 * 1024 * 1000 / 44100.0)
    GTEST_SKIP() << "the audio device fell " << behind_ms << " ms behind: too busy a machine";
  // 440 Hz for that long, neither cut nor stretched by buffering (a buffer
  // is 23 ms, ten periods).
  EXPECT_GE(crossings(raw), int(shortest * 440 / 1000) - 3) << r.out;
  EXPECT_LE(crossings(raw), int((longest + 1) * 440 / 1000) + 3) << r.out;
}

// Whether the process has SDL's audio thread (a device open).
bool has_audio_thread(int pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& t : std::filesystem::directory_iterator(tasks))
    if (vpc::testkit::read_file(t.path().string() + "/comm").rfind("SDLAudio", 0) == 0) return true;
  return false;
}

TEST_F(WindowTest, TheAudioDeviceClosesWhileSilentAndOpensAgainForTheNextSound) {
  TempDir dir;
  RunOptions o = in_window({"quiet"});
  o.env = {{"DISPLAY", x_.name()},
           {"SDL_AUDIODRIVER", "disk"},
           {"SDL_DISKAUDIOFILE", dir.file("out.raw")}};
  Process p(VPC_PROBE, dir, o);
  const auto sounded = [&] {
    const std::string out = vpc::testkit::read_file(dir.file(".vpc/stdout"));
    int n = 0;
    for (size_t at = out.find("sounded"); at != std::string::npos; at = out.find("sounded", at + 1))
      ++n;
    return n;
  };
  const Window w = focused_probe(p, [&](Window) { return sounded() == 1; });
  ASSERT_NE(w, 0u);
  ASSERT_GT(crossings(dir.read("out.raw")), 40) << "the first tone was not heard";
  // Silent, waiting for a key: no device thread waking for every buffer.
  ASSERT_TRUE(eventually([&] { return !has_audio_thread(p.pid()); })) << "the device stayed open";
  ASSERT_EQ(unlink(dir.file("out.raw").c_str()), 0);
  // The next sound opens a device again and is heard whole.
  xdotool("key --window " + std::to_string(w) + " a");
  ASSERT_TRUE(eventually([&] { return sounded() == 2; }));
  EXPECT_TRUE(eventually([&] { return crossings(dir.read("out.raw")) > 80; }))
      << crossings(dir.read("out.raw")) << " crossings of a 440 Hz tone of 200 ms";
  xdotool("key --window " + std::to_string(w) + " Escape");
  auto r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << describe(r);
}

TEST_F(WindowTest, UserTicksInAWaitForInputComeWhenItEnds) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"input-ticks"}));
  const Window w = focused_probe(p, [&](Window) {
    return vpc::testkit::read_file(dir.file(".vpc/stdout")) == "waiting\n";
  });
  ASSERT_NE(w, 0u);
  // At least a second of BIOS ticks (18.2 a second) in the wait: more on a
  // busy machine, which changes nothing below.
  std::this_thread::sleep_for(1s);
  xdotool("key --window " + std::to_string(w) + " a");
  auto r = p.wait();
  unsigned bios = 0, user = 0;
  ASSERT_EQ(std::sscanf(r.out.c_str(), "waiting\nbios %u user %u", &bios, &user), 2) << describe(r);
  EXPECT_GE(bios, 18u);
  // Each reading of the clock may fall a tick after the delivery before it.
  EXPECT_GE(user + 1, bios);
  EXPECT_LE(user, bios + 1);
}

TEST_F(WindowTest, TheFirstFrameIsPresentedAtTheFirstWait) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"first-frame"}));
  Display* d = x_.dpy();
  Window w = 0;
  ASSERT_TRUE(eventually([&] { return (w = find_window(d, DefaultRootWindow(d), "probe")) != 0; }))
      << describe(p.wait());
  ASSERT_TRUE(eventually([&] {
    return vpc::testkit::read_file(dir.file(".vpc/stdout")) == "drawn\n";
  }));
  // The probe calls the platform no more: no later refresh can present it.
  EXPECT_TRUE(eventually([&] { return pixel(d, w, 10, 10) == kBlue; }, 10))
      << pixel(d, w, 10, 10);
}

TEST_F(WindowTest, HeldKeysArriveWithTheirCharactersAndScanCodes) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"keys"}));
  Display* d = x_.dpy();
  // A key stays down until the probe has read it: no repeats meanwhile.
  XAutoRepeatOff(d);
  XSync(d, False);
  ASSERT_NE(focused_probe(p, [&](Window w) { return pixel(d, w, 10, 10) == kBlack; }), 0u);
  const struct {
    const char* down;  // xdotool key names, pressed in this order
    const char* up;    // and let go in this one
    const char* line;  // what the probe read: character, scan code, held
  } cases[] = {
      {"a", "a", "key 97 30 held=1"},
      {"Shift_L b", "b Shift_L", "key 66 48 held=1"},
      {"1", "1", "key 49 2 held=1"},
      {"space", "space", "key 32 57 held=1"},
      {"Up", "Up", "key 0 72 held=1"},
      {"F1", "F1", "key 0 59 held=1"},
      {"Control_L c", "c Control_L", "key 3 46 held=1"},
      {"Return", "Return", "key 13 28 held=1"},
      {"Escape", "Escape", "key 27 1 held=1"},
  };
  std::string expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    expected += std::string(c.line) + "\n";
    ASSERT_EQ(xdotool(std::string("keydown ") + c.down), 0);
    const bool read = eventually(
        [&] { return vpc::testkit::read_file(dir.file(".vpc/stdout")).size() >= expected.size(); });
    ASSERT_EQ(xdotool(std::string("keyup ") + c.up), 0);
    ASSERT_TRUE(read) << vpc::testkit::read_file(dir.file(".vpc/stdout"));
  }
  auto r = p.wait();
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, expected);
}

// Gives each keysym a keycode of its own, from those the keyboard leaves
// empty, as a layout with those characters on its keys would (so typing them
// changes no mapping while the program reads them).
bool bind_keysyms(Display* d, const std::vector<KeySym>& syms) {
  int lo = 0, hi = 0, per = 0;
  XDisplayKeycodes(d, &lo, &hi);
  KeySym* map = XGetKeyboardMapping(d, KeyCode(lo), hi - lo + 1, &per);
  if (!map) return false;
  size_t bound = 0;
  for (int kc = lo; kc <= hi && bound < syms.size(); ++kc) {
    bool empty = true;
    for (int i = 0; i < per; ++i) empty = empty && map[(kc - lo) * per + i] == NoSymbol;
    if (!empty) continue;
    KeySym sym = syms[bound++];
    XChangeKeyboardMapping(d, kc, 1, &sym, 1);
  }
  XFree(map);
  XSync(d, False);
  return bound == syms.size();
}

// Characters of the code page beyond Latin-1 (Greek, box drawing), typed on
// keys the PC has no place for, reach the program as their CP437 bytes.
TEST_F(WindowTest, TypedCharactersArriveAsTheirCodePageBytes) {
  // alpha, pi, capital sigma, a light and a double box line, n-tilde; the
  // euro sign (not in the page) and a left arrow (the glyph of Escape) make
  // nothing.
  const unsigned typed[] = {0x3B1, 0x3C0, 0x3A3, 0x2502, 0x256C, 0xF1, 0x20AC, 0x2190};
  std::vector<KeySym> syms;
  std::string names;
  for (unsigned cp : typed) {
    syms.push_back(cp < 0x100 ? cp : cp | 0x1000000);  // the keysym of a character
    char name[8];
    std::snprintf(name, sizeof name, "U%04X ", cp);
    names += name;
  }
  Display* d = x_.dpy();
  ASSERT_TRUE(bind_keysyms(d, syms));
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"keys"}));
  ASSERT_NE(focused_probe(p, [&](Window w) { return pixel(d, w, 10, 10) == kBlack; }), 0u);
  ASSERT_EQ(xdotool("key --delay 30 " + names + "Escape"), 0);
  auto r = p.wait();
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  std::string codes;  // the characters alone: these keys have no scan code of the PC
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = r.out.substr(at, end - at);
    codes += line.substr(0, line.find(' ', 4)) + "\n";
  }
  EXPECT_EQ(codes, "key 224\nkey 227\nkey 228\nkey 179\nkey 206\nkey 164\nkey 27\n") << r.out;
}

// Alt held since the program captured the keys: Y and Enter arrive plain
// (Enter does not switch to full screen); pressed again, Alt modifies.
TEST_F(WindowTest, AltHeldSinceCaptureDoesNotModifyKeystrokes) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"captured"}));
  Display* d = x_.dpy();
  const Window w = focused_probe(p, [&](Window w) { return pixel(d, w, 30, 30) == kBlack; });
  ASSERT_NE(w, 0u);
  ASSERT_EQ(xdotool("keydown Alt_L"), 0);
  // The probe paints its corner once it has seen Alt and removed its handler.
  ASSERT_TRUE(eventually([&] { return pixel(d, w, 10, 10) != kBlack; })) << describe(p.wait());
  ASSERT_EQ(xdotool("key --delay 30 y Return"), 0);
  ASSERT_EQ(xdotool("keyup Alt_L"), 0);
  ASSERT_EQ(xdotool("key --delay 30 alt+y Escape"), 0);
  auto r = p.wait();
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "key 121 21 held=1\nkey 13 28 held=1\nkey 0 21 held=1\nkey 27 1 held=1\n");
}

// Alt pressed to end a pause and held into a dialog (fire held on): the same
// rule as a press the program's handler took, so Y and Enter arrive plain.
TEST_F(WindowTest, AltThatEndedAPauseDoesNotModifyKeystrokes) {
  TempDir dir;
  Process p(VPC_PROBE, dir, in_window({"pausable"}));
  Display* d = x_.dpy();
  const Window w = focused_probe(p, [&](Window w) { return pixel(d, w, 10, 10) != kBlack; });
  ASSERT_NE(w, 0u);
  // The window handles its events in order: Pause pauses, Alt ends the pause.
  ASSERT_EQ(xdotool("key Pause keydown Alt_L keydown space"), 0);
  ASSERT_TRUE(eventually([&] { return pixel(d, w, 10, 10) == kWhite; })) << describe(p.wait());
  ASSERT_EQ(xdotool("keyup space"), 0);
  ASSERT_EQ(xdotool("key --delay 30 y Return"), 0);
  ASSERT_EQ(xdotool("keyup Alt_L key Escape"), 0);
  auto r = p.wait();
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  std::string keys;  // without the held marks, which depend on when the probe read
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = r.out.substr(at, end - at);
    keys += line.substr(0, line.find(" held=")) + "\n";
  }
  EXPECT_EQ(keys, "key 121 21\nkey 13 28\nkey 27 1\n") << r.out;
}

TEST_F(WindowTest, NoAudioDeviceMeansNoSoundCard) {
  TempDir dir;
  RunOptions o = in_window({"tone"});
  o.env = {{"DISPLAY", x_.name()}, {"SDL_AUDIODRIVER", "no-such-driver"}};
  auto r = vpc::testkit::run(VPC_PROBE, dir, o);
  EXPECT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "no sound card\n");
}

TEST_F(WindowTest, NoDisplayIsAClearError) {
  TempDir dir;
  RunOptions o = in_window({"window"});
  o.env = {{"DISPLAY", ":99999"}, {"WAYLAND_DISPLAY", ""}};
  auto r = vpc::testkit::run(VPC_PROBE, dir, o);
  EXPECT_EQ(r.exit_code, 125) << describe(r);
  EXPECT_NE(r.err.find("VPC_HEADLESS=1"), std::string::npos) << r.err;
}

}  // namespace
