#pragma once
// A private Xvfb server for a test, and what a window manager or dock would
// read off a window through it. Header-only: the window tests link X11, the
// test kit does not.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Last: its macros (None, Bool, Status) clash with the test framework.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x_display {

inline constexpr const char* kXvfb = "/usr/bin/Xvfb";

class Server {
 public:
  Server() {
    // A window read before it is mapped is an X error; the waits look again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Servers started at once by parallel tests can race for a display number:
    // try again, many times (each attempt waits only for the server itself).
    for (int attempt = 0; attempt < 20 && !dpy_; ++attempt) start();
  }
  ~Server() { stop(); }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  Display* dpy() const { return dpy_; }
  const std::string& name() const { return name_; }
  const std::string& why() const { return why_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  Display* dpy_ = nullptr;
  std::string why_;

  void start() {
    stop();
    int fds[2];
    if (pipe(fds) != 0) return;
    // What the server says goes to a scratch file, read only when it failed.
    char log[] = "/tmp/x_display-XXXXXX";
    const int err = mkstemp(log);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      setsid();  // away from the terminal the tests were started from
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(err >= 0 ? err : null, 2);
      const std::string fd = std::to_string(fds[1]);
      execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
            "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Its number, once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    name_ = number.empty() ? "" : ":" + number;
    if (!name_.empty()) dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) {
      std::string said;
      char buf[256];
      for (ssize_t n; err >= 0 && (n = pread(err, buf, sizeof buf, off_t(said.size()))) > 0;)
        said.append(buf, size_t(n));
      why_ += "display '" + name_ + "': " + said + "\n";
    }
    if (err >= 0) {
      close(err);
      unlink(log);  // the server keeps its own handle while it runs
    }
  }
  void stop() {
    if (dpy_) XCloseDisplay(dpy_);
    dpy_ = nullptr;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status;
      waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
};

// Asks the window to close, as a window manager's close button does.
inline void close_window(Display* d, Window w) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
}

inline std::string window_name(Display* d, Window w) {
  char* name = nullptr;
  std::string s;
  if (XFetchName(d, w, &name) && name) {
    s = name;
    XFree(name);
  }
  return s;
}

// The top-level window whose name starts with `prefix`, or 0.
inline Window find_window(Display* d, Window w, const std::string& prefix) {
  if (window_name(d, w).rfind(prefix, 0) == 0 && !prefix.empty()) return w;
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) found = find_window(d, kids[i], prefix);
    if (kids) XFree(kids);
  }
  return found;
}

// WM_CLASS as "instance/class".
inline std::string window_class(Display* d, Window w) {
  XClassHint hint{};
  if (!XGetClassHint(d, w, &hint)) return {};
  std::string s = std::string(hint.res_name ? hint.res_name : "") + "/" +
                  (hint.res_class ? hint.res_class : "");
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return s;
}

// The first icon of _NET_WM_ICON: its width and height, 0 x 0 when none.
inline std::pair<long, long> window_icon_size(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom icon = XInternAtom(d, "_NET_WM_ICON", False);
  std::pair<long, long> size{0, 0};
  if (XGetWindowProperty(d, w, icon, 0, 2, False, XA_CARDINAL, &type, &format, &count, &after,
                         &data) == Success &&
      data && count == 2) {
    const long* v = reinterpret_cast<const long*>(data);
    size = {v[0], v[1]};
  }
  if (data) XFree(data);
  return size;
}

// Listens on the root window as a window manager would: a window asks for full
// screen with a _NET_WM_STATE message to the root.
class RootWatcher {
 public:
  explicit RootWatcher(Display* d) : d_(d) {
    XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
    XFlush(d_);
  }
  // Whether `w` has asked for full screen since the watcher began.
  bool asked_for_fullscreen(Window w) {
    const Atom state = XInternAtom(d_, "_NET_WM_STATE", False);
    const Atom full = XInternAtom(d_, "_NET_WM_STATE_FULLSCREEN", False);
    while (XPending(d_)) {
      XEvent e;
      XNextEvent(d_, &e);
      if (e.type == ClientMessage && e.xclient.message_type == state &&
          e.xclient.data.l[0] == 1 && Atom(e.xclient.data.l[1]) == full)
        asked_.push_back(e.xclient.window);
    }
    for (Window a : asked_)
      if (a == w) return true;
    return false;
  }

 private:
  Display* d_;
  std::vector<Window> asked_;
};

// Pixels of one colour in a rectangle of the window.
inline int count_colour(Display* d, Window w, int x, int y, int width, int height,
                        unsigned long rgb) {
  XImage* img = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!img) return -1;
  int n = 0;
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i)
      if ((XGetPixel(img, i, j) & 0xFFFFFF) == rgb) ++n;
  XDestroyImage(img);
  return n;
}

// A hash of a rectangle's pixels, to tell when the picture changed; 0 when unreadable.
inline unsigned long checksum(Display* d, Window w, int x, int y, int width, int height) {
  XImage* img = XGetImage(d, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!img) return 0;
  unsigned long sum = 0;
  for (int j = 0; j < height; j += 3)
    for (int i = 0; i < width; i += 3) sum = sum * 31 + (XGetPixel(img, i, j) & 0xFFFFFF);
  XDestroyImage(img);
  return sum;
}

}  // namespace x_display
