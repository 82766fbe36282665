#include "front/user_settings.h"

#include <desktopkit/user_settings.h>
#include <gfxkit/gfx.h>
#include <vpc/desktop.h>

#include <string>

#include "engine/actor.h"
#include "kelvo_icon.h"

namespace kelvo {

namespace {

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

void applyUserSettings(const CommandLine& commandLine) {
  Loaded& l = loaded();
  l.path = desktopkit::config_folder("kelvo") + "/settings.ini";
  l.file = desktopkit::load_settings(l.path);
  if (l.file.get_bool("sound") == false) settings.soundOff = 1;
  if (l.file.get_bool("joystick") == false) settings.joystickOff = 1;

  vpc::WindowOptions window;
  window.fullscreen = commandLine.fullscreen.value_or(l.file.get_bool("fullscreen").value_or(false));
  window.scale = commandLine.scale ? commandLine.scale : l.file.get_int("scale", 1, 8).value_or(0);
  vpc::set_window_options(window);
  l.fullscreenAtStart = window.fullscreen;

  vpc::AppInfo app;
  app.id = "kelvo";
  app.title = "Kelvo";
  app.window_class = "tandrell-kelvo";
  app.icon_png = kKelvoIconPng;
  app.icon_png_size = kKelvoIconPngSize;
  app.hide_desktop_pointer = true;  // keys and joystick only
  vpc::set_app(app);
}

void saveUserSettings() {
  Loaded& l = loaded();
  if (l.path.empty()) return;
  desktopkit::KeyValueFile file = l.file;
  // Only what the player changed is written: a switch that reads as the file
  // (or the default) says stays as it is, and one forced off by missing
  // hardware is no choice of the player's.
  auto keep = [&](const char* key, bool value, bool byDefault) {
    if (file.get_bool(key).value_or(byDefault) != value) file.set_bool(key, value);
  };
  if (settings.soundUnavailable == 0) keep("sound", settings.soundOff == 0, true);
  if (joy_init(1) >= 0) keep("joystick", settings.joystickOff == 0, true);
  if (vpc::window_fullscreen() != l.fullscreenAtStart)
    file.set_bool("fullscreen", vpc::window_fullscreen());
  if (file.format() == l.file.format()) return;
  if (desktopkit::save_settings(l.path, file)) l.file = file;
}

}  // namespace kelvo
