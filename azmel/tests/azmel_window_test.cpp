// azmel in a real window under a private Xvfb server: full screen chosen
// with Alt+Enter, asked of the window manager and kept in the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vpc/testkit.h"
// Last: the X headers' macros (None, Bool, Status) clash with the test framework.
#include "vpc/x_display_test.h"

namespace {

namespace tk = vpc::testkit;
using vpc::testkit::eventually;

class DesktopWindow : public x_display::Fixture {};

TEST_F(DesktopWindow, FullScreenChosenWithAltEnterLasts) {
  // azmel: no keyboard handler of its own, so Alt+Enter reaches the platform on
  // every screen.
  tk::TempDir dir;
  Display* d = x_.dpy();
  x_display::RootWatcher wm(d);
  tk::Process p(std::string(VPC_DISK_DIR) + "/azmel", dir, in_window());
  const Window w = wait_for_window("All About Azmel");
  ASSERT_NE(w, 0u) << tk::describe(p.wait());
  ASSERT_EQ(xdotool("windowfocus --sync " + std::to_string(w)), 0);
  ASSERT_EQ(xdotool("key alt+Return"), 0);
  EXPECT_TRUE(eventually([&] { return wm.asked_for_fullscreen(w); }));
  close(w);
  const tk::RunResult r = p.wait();
  EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_EQ(dir.read(".vpc/config/azmel/settings.ini"), "fullscreen=yes\n");
}

}  // namespace
