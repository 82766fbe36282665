#include "user_settings.h"

#include <desktopkit/command_line.h>
#include <desktopkit/user_settings.h>
#include <vpc/desktop.h>

#include "azmel_icon.h"
#include "music.h"

namespace azmel {

namespace {

constexpr const char* kMore =
    "  --awards=all|classic  the award table: through the 97th ceremony, or the disk's 68\n"
    "\n"
    "Switches after the options, as on the original disk:\n"
    "  t / m            true-or-false or multiple-choice questions\n"
    "  1 to 4           that many players (no question)\n"
    "  -  or  +         no music / music (the last one counts)\n"
    "\n"
    "Keys: the mouse, or the underlined letters; F12 screenshot; Alt+Enter full screen.\n"
    "\n"
    "Files:\n"
    "  ~/.config/azmel/azmel.ini      players, names, sound and question type (Disk on SetUp);\n"
    "                                 the disk folder's azmel.ini is the default\n"
    "  ~/.config/azmel/settings.ini   fullscreen, scale and music=ask|yes|no\n";

struct Loaded {
  std::string path;
  desktopkit::KeyValueFile file;
  bool fullscreenAtStart = false;
};

Loaded& loaded() {
  static Loaded* l = new Loaded;  // never freed: the exit routine saves from it
  return *l;
}

}  // namespace

std::string userConfigFolder() {
  return desktopkit::config_folder("azmel");
}

StartOptions readStartOptions(int argc, char** argv) {
  std::vector<desktopkit::Option> options = desktopkit::window_options();
  options.push_back({"--music", nullptr, "play the music without asking, this time"});
  options.push_back({"--no-music", nullptr, "no music, without asking, this time"});
  const desktopkit::ProgramText text{
      "azmel", "[SWITCH]...",
      "All About Azmel: a trivia board game about the film academy awards for one to four players.",
      kMore};
  desktopkit::Options o = desktopkit::parse_options(argc, argv, text, options);
  StartOptions s;
  if (o.has("--fullscreen")) s.fullscreen = true;
  if (o.has("--window")) s.fullscreen = false;
  if (o.numbers.count("--scale")) s.scale = o.numbers.at("--scale");
  if (o.has("--music")) s.music = true;
  if (o.has("--no-music")) s.music = false;
  s.dosArguments = std::move(o.rest);
  return s;
}

void applyUserSettings(const StartOptions& options) {
  Loaded& l = loaded();
  l.path = userConfigFolder() + "/settings.ini";
  l.file = desktopkit::load_settings(l.path);

  vpc::WindowOptions window;
  window.fullscreen = options.fullscreen.value_or(l.file.get_bool("fullscreen").value_or(false));
  window.scale = options.scale ? options.scale : l.file.get_int("scale", 1, 8).value_or(0);
  vpc::set_window_options(window);
  l.fullscreenAtStart = window.fullscreen;

  std::optional<bool> answer = options.music;
  if (!answer) {
    const std::optional<std::string> saved = l.file.get("music");
    if (saved == "yes") answer = true;
    if (saved == "no") answer = false;
  }
  setMusicAnswer(answer);

  vpc::AppInfo app;
  app.id = "azmel";
  app.title = "All About Azmel";
  app.window_class = "tandrell-azmel";
  app.icon_png = kAzmelIconPng;
  app.icon_png_size = kAzmelIconPngSize;
  vpc::set_app(app);
}

void saveUserSettings() {
  Loaded& l = loaded();
  if (l.path.empty() || vpc::window_fullscreen() == l.fullscreenAtStart) return;
  desktopkit::KeyValueFile file = l.file;
  file.set_bool("fullscreen", vpc::window_fullscreen());
  if (desktopkit::save_settings(l.path, file)) {
    l.file = file;
    l.fullscreenAtStart = vpc::window_fullscreen();
  }
}

}  // namespace azmel
