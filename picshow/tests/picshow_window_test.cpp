// picshow in a real window under a private Xvfb server: the picture on the
// screen, and the keys that end a show the start menu asked for, typed
// through the X server as a user types them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfxkit_test/pcx_writer.h"
#include "vpc/testkit.h"
// Last: the X headers' macros (None, Bool, Status) clash with the test framework.
#include "vpc/x_display_test.h"

namespace {

namespace tk = vpc::testkit;

const std::string kPicshow = std::string(VPC_DISK_DIR) + "/picshow";
// Full 8-bit components survive the DAC's 6 bits unchanged.
constexpr unsigned long kMagenta = 0xFF00FF;

unsigned long pixel(Display* d, Window w, int x, int y) {
  XImage* img = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return ~0ul;
  const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
  XDestroyImage(img);
  return p;
}

class PicshowWindow : public x_display::Fixture {
 protected:
  // The window once it shows the picture: the show's wait has begun.
  Window wait_for_picture() {
    return wait_for_window("picshow - pic.pcx", [&](Window w) {
      XWindowAttributes a{};
      XGetWindowAttributes(x_.dpy(), w, &a);
      return pixel(x_.dpy(), w, a.width / 2, a.height / 2) == kMagenta;
    });
  }
  // A picture all magenta in dir, and the options that show it in the window.
  tk::RunOptions showInWindow(const tk::TempDir& dir) {
    std::vector<gfxkit_test::Rgb> palette(256, {0, 0, 0});
    palette[7] = {255, 0, 255};
    EXPECT_TRUE(dir.write(
        "pic.pcx",
        gfxkit_test::pcx256(320, 200, std::vector<uint8_t>(320 * 200, uint8_t{7}), palette)));
    return in_window({"0", "pic.pcx"});
  }
};

TEST_F(PicshowWindow, KeysTypedInTheWindowEndTheShowTheStartMenuAskedFor) {
  // A compose table of the user's own where "a" begins a sequence.
  const std::string userTable = "<a> <b> : \"x\"\n";
  const struct {
    const char* keys;          // xdotool key names, typed in this order
    const char* composeTable;  // XCOMPOSEFILE's contents; nullptr: not set
    int exitCode;              // 2: ended by the key; 0: shown to the end
  } cases[] = {
      {"space", nullptr, 2},
      {"a", nullptr, 2},
      {"dead_acute e", nullptr, 2},
      {"dead_acute", nullptr, 0},  // a dead key alone types nothing yet
      {"Shift_L", nullptr, 0},
      // The user's table is the one read: there "a" alone types nothing.
      {"a", userTable.c_str(), 0},
      {"a b", userTable.c_str(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.composeTable ? " with the user's compose table" : ""));
    tk::TempDir dir;
    tk::RunOptions o = showInWindow(dir);
    o.env.push_back({"PICSHOW_KEY_ENDS", "1"});
    if (c.composeTable) {
      ASSERT_TRUE(dir.write("compose", c.composeTable));
      o.env.push_back({"XCOMPOSEFILE", dir.file("compose")});
    } else {
      o.env.push_back({"XCOMPOSEFILE", ""});
    }
    tk::Process p(kPicshow, dir, o);
    const Window w = wait_for_picture();
    ASSERT_NE(w, 0u) << tk::describe(p.wait());
    ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
    ASSERT_EQ(xdotool(std::string("key ") + c.keys), 0);
    const tk::RunResult r = p.wait();
    EXPECT_EQ(r.exit_code, c.exitCode) << tk::describe(r);
    EXPECT_EQ(r.err, "");
  }
}

// Started where a Wayland compositor cannot be reached (no XDG_RUNTIME_DIR,
// as under su or from a cron job): the window opens on X and stderr stays
// empty, also when the user's SDL_VIDEODRIVER tries Wayland first.
TEST_F(PicshowWindow, AnUnreachableWaylandLeavesStderrEmpty) {
  const struct {
    const char* runtimeDir;  // "": not set
    const char* drivers;     // SDL_VIDEODRIVER; "": not set
  } cases[] = {{"", "wayland,x11"}, {"relative/run", "wayland,x11"}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("XDG_RUNTIME_DIR=") + c.runtimeDir + " SDL_VIDEODRIVER=" + c.drivers);
    tk::TempDir dir;
    tk::RunOptions o = showInWindow(dir);
    o.env.insert(o.env.end(), {{"WAYLAND_DISPLAY", "wayland-0"},
                               {"XDG_RUNTIME_DIR", c.runtimeDir},
                               {"SDL_VIDEODRIVER", c.drivers}});
    tk::Process p(kPicshow, dir, o);
    ASSERT_NE(wait_for_picture(), 0u) << tk::describe(p.wait());
    const tk::RunResult r = p.wait();
    EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
