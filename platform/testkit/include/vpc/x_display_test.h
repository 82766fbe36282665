#pragma once
// The fixture of the tests in a real window: a private Xvfb server (on a free
// display number, -displayfd), programs started in it, and xdotool typing
// into it. Include it last: the X headers' macros clash with the test
// framework.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vpc/testkit.h"
#include "vpc/x_display.h"

namespace x_display {

inline constexpr const char* kXdotool = "/usr/bin/xdotool";

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "Xvfb is not installed";
    if (access(kXdotool, X_OK) != 0) GTEST_SKIP() << "xdotool is not installed";
    ASSERT_NE(x_.dpy(), nullptr) << "Xvfb did not start:\n" << x_.why();
  }

  // A program in a window on this server, without sound, given time for a
  // busy machine.
  vpc::testkit::RunOptions in_window(std::vector<std::string> args = {}) const {
    vpc::testkit::RunOptions o;
    o.args = std::move(args);
    o.headless = false;
    o.timeout_seconds = 120;
    o.env = {{"DISPLAY", x_.name()}, {"SDL_AUDIODRIVER", "dummy"}};
    return o;
  }
  // xdotool's exit code.
  int xdotool(const std::string& args) const {
    return vpc::testkit::shell("DISPLAY=" + x_.name() + " " + kXdotool + " " + args).exit_code;
  }
  // The top-level window whose name starts with title once it is mapped and
  // ready() holds for it; 0 when it never is.
  Window wait_for_window(const std::string& title,
                         const std::function<bool(Window)>& ready = nullptr) const {
    Display* d = x_.dpy();
    Window w = 0;
    const bool found = vpc::testkit::eventually([&] {
      w = find_window(d, DefaultRootWindow(d), title);
      XWindowAttributes a{};
      return w != 0 && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
             (!ready || ready(w));
    });
    return found ? w : 0;
  }

  // Asks the window to close, as a window manager's close button does.
  void close(Window w) const { close_window(x_.dpy(), w); }

  Server x_;
};

}  // namespace x_display
