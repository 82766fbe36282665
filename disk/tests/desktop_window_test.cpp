// The games of the disk in real windows under a private Xvfb server, read as
// a dock would: title, class (against the disk's desktop entries) and icon.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "vpc/testkit.h"
// Last: the X headers' macros (None, Bool, Status) clash with the test framework.
#include "vpc/x_display_test.h"

namespace {

namespace tk = vpc::testkit;
using vpc::testkit::eventually;

class DesktopWindow : public x_display::Fixture {};

std::string desktop_entry_class(const std::string& entry) {
  std::ifstream in(std::string(VPC_SOURCE_DIR) + "/disk/launcher/" + entry);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("StartupWMClass=", 0) == 0) return line.substr(15);
  return {};
}

TEST_F(DesktopWindow, TheGamesNameTheirClassAsTheirDesktopEntriesDoAndShowTheirIcon) {
  const struct {
    const char* program;
    const char* title;
    const char* entry;
  } cases[] = {{"kelvo", "Kelvo", "tandrell-kelvo.desktop"},
               {"azmel", "All About Azmel", "tandrell-azmel.desktop"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    tk::TempDir dir;
    tk::RunOptions o = in_window();
    o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});  // kelvo's scores stay here
    tk::Process p(std::string(VPC_DISK_DIR) + "/" + c.program, dir, o);
    const Window w = wait_for_window(c.title);
    ASSERT_NE(w, 0u) << tk::describe(p.wait());
    Display* d = x_.dpy();
    EXPECT_EQ(x_display::window_name(d, w), c.title);
    const std::string cls = desktop_entry_class(c.entry);
    ASSERT_FALSE(cls.empty()) << c.entry << " has no StartupWMClass";
    EXPECT_EQ(x_display::window_class(d, w), cls + "/" + cls);
    // The icon is set just after the window appears.
    EXPECT_TRUE(eventually([&] {
      return x_display::window_icon_size(d, w) == std::pair<long, long>{64, 64};
    })) << x_display::window_icon_size(d, w).first;
    close(w);
    const tk::RunResult r = p.wait();
    EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
  }
}

}  // namespace
