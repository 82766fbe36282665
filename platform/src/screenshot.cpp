/*
 * Saves the picture on screen as a PNG, reports the result in the window title for a while, and
 * decodes PNG data into ARGB pixels. A screenshot renders its frame, finds the pictures folder,
 * claims an unused file name there and only then writes the image. The title message, its end time
 * and a version number are shared state: setting a message raises the version, and so does its
 * expiry, which is noticed when the title or the version is asked for.
 */
#include <fcntl.h>
#include <png.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "desktop_state.h"
#include "machine.h"
#include "png_file.h"
#include "scaling.h"
#include "video_state.h"

namespace vpc::detail {

namespace {

constexpr uint64_t kTitleMessageUs = 2'000'000;

// Empty while the plain application title stands.
std::string g_title_message;
uint64_t g_title_until = 0;
// Goes up whenever the title changes, so a window that keeps the last number it saw can tell when
// to set its title again.
uint64_t g_title_version = 0;

std::string home_folder() {
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') return h;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/tmp";
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: "$HOME/..." or an absolute path.
std::string from_user_dirs(const std::string& home) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file =
      (config && config[0] == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::FILE* f = std::fopen(file.c_str(), "re");
  if (!f) return {};
  std::string found;
  char line[4096];
  while (std::fgets(line, sizeof line, f)) {
    std::string s = line;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The key ends with the opening quote, so the length test keeps that same quote from passing
    // as the closing one.
    if (s.rfind(key, 0) != 0 || s.size() < key.size() + 1 || s.back() != '"') continue;
    std::string value = s.substr(key.size(), s.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0)
      value = home + value.substr(5);
    else if (value.empty() || value[0] != '/')
      continue;
    // Reading goes on, so the last usable line wins.
    found = value;
  }
  std::fclose(f);
  return found;
}

// Makes each parent in turn: "/a/b" gives "/a", then "/a/b". EEXIST is also what a plain file of
// that name yields, hence the final check that the path is a folder.
bool make_folders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The frame as the window shows it: its 4:3 rectangle, scaled as the window scales.
bool shown_frame(Frame& out) {
  IndexedFrame f;
  if (!indexed_frame(f)) return false;
  int w = 0, h = 0;
  // With no window to measure, 1280 x 960 stands in; it holds 320 x 240 four times and 640 x 480
  // twice.
  if (!backend().shown_size(f.width, f.height, &w, &h)) {
    const Rect r = frame_rect(f.width, f.height, 1280, 960);
    w = r.w;
    h = r.h;
  }
  out.width = w;
  out.height = h;
  out.pixels.assign(size_t(w) * h, 0);
  scale_indexed(f, out.pixels.data(), w, Rect{0, 0, w, h});
  return true;
}

void set_title_message(const std::string& text) {
  g_title_message = text;
  g_title_until = backend().now_us() + kTitleMessageUs;
  ++g_title_version;
}

}  // namespace

std::string pictures_folder() {
  const std::string home = home_folder();
  if (const char* p = std::getenv("XDG_PICTURES_DIR"); p && p[0] == '/') return p;
  std::string dirs = from_user_dirs(home);
  if (!dirs.empty()) return dirs;
  return home + "/Pictures";
}

void take_screenshot() {
  Frame f;
  if (!(screenshot_as_shown() ? shown_frame(f) : render_frame(f))) return;  // text mode: nothing to take
  const std::string folder = pictures_folder();
  char stamp[32];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = folder + "/" + app().id + "-" + stamp;
  std::string path, name;
  int fd = -1;
  if (make_folders(folder)) {
    // Never over an existing file, nor through a link planted under the name.
    for (int n = 1; n < 100 && fd < 0; ++n) {
      path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
      // O_EXCL makes the open itself the test for a free name, leaving no gap between looking and
      // creating. A second shot in the same second gets "-2", and the tries end at "-99".
      fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno != EEXIST) break;
    }
  }
  // Kept now, because the calls below may change errno before it is printed.
  const int err = errno;
  bool ok = fd >= 0;
  if (ok) {
    // The descriptor only claimed the name; write_png() is given the path.
    close(fd);
    ok = write_png(path, f.width, f.height, f.pixels);
    if (!ok) unlink(path.c_str());
  }
  if (ok) {
    name = path.substr(path.rfind('/') + 1);
    set_title_message(app().title + " - screenshot " + name);
  } else {
    // fd keeps its number after the close, so its sign still tells a failed write from a file that
    // was never created.
    std::fprintf(stderr, "vpc: cannot write a screenshot into %s: %s\n", folder.c_str(),
                 fd >= 0 ? "write failed" : std::strerror(err));
    set_title_message(app().title + " - cannot save the screenshot");
  }
}

std::string current_title() {
  // Called for its side effect: an expired message is cleared before the text is read.
  title_version();
  return g_title_message.empty() ? app().title : g_title_message;
}

uint64_t title_version() {
  if (!g_title_message.empty() && backend().now_us() >= g_title_until) {
    g_title_message.clear();
    ++g_title_version;
  }
  return g_title_version;
}

bool decode_png(const std::vector<unsigned char>& bytes, int* w, int* h,
                std::vector<uint32_t>* argb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
  // Set after the header is read, since that step fills in the file's own format.
  image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
  if (image.width == 0 || image.height == 0 || image.width > 1024 || image.height > 1024) {
    png_image_free(&image);
    return false;
  }
  argb->assign(size_t(image.width) * image.height, 0);
  if (!png_image_finish_read(&image, nullptr, argb->data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  *w = int(image.width);
  *h = int(image.height);
  return true;
}

}  // namespace vpc::detail
