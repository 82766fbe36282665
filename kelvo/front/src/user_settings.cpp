#include "front/user_settings.h"

#include <gfxkit/gfx.h>

#include "engine/actor.h"
#include "kelvo_icon.h"

namespace kelvo {

desktopkit::ProgramSettings userSettings;

namespace {

constexpr const char* kMore =
    "Keys in play:\n"
    "  arrow keys       fly\n"
    "  Alt or Ctrl      fire (so does joystick button 1)\n"
    "  F2               sound on or off\n"
    "  Esc              ask to quit\n"
    "  Pause            pause (so does leaving the window); any key or click goes on\n"
    "  F12              screenshot into the pictures folder\n"
    "  Alt+Enter        full screen or window\n"
    "On the title: P play, R help, S high scores, O options, Q quit.\n"
    "\n"
    "Files:\n"
    "  ~/.config/kelvo/settings.ini   sound, joystick, fullscreen, scale; grab=no leaves\n"
    "                                 Alt+Space and the like to the desktop during play\n"
    "  ~/.local/share/kelvo/ZUBSCORE.DAT   the high scores (KELVO_SCORE_FILE names another)\n";

desktopkit::ProgramInfo programInfo() {
  return {
      {"kelvo", "", "Kelvo: fly the last fighter up through five levels of enemy waves.", kMore},
      {},
      "game.dat",
      "Kelvo",
      {.id = "kelvo",
       .title = "Kelvo",
       .window_class = "tandrell-kelvo",
       .icon_png = kKelvoIconPng,
       .icon_png_size = kKelvoIconPngSize,
       .hide_desktop_pointer = true}};  // keys and joystick only
}

}  // namespace

void startDesktopProgram(int argc, char** argv) {
  desktopkit::start_program(argc, argv, programInfo(), userSettings);
  if (userSettings.file().get_bool("sound") == false) settings.soundOff = 1;
  if (userSettings.file().get_bool("joystick") == false) settings.joystickOff = 1;
  if (userSettings.file().get_bool("grab") == false) settings.grabKeyboard = false;
}

void saveUserSettings() {
  desktopkit::KeyValueFile file = userSettings.file();
  // Only what the player changed is written: a switch that reads as the file
  // (or the default) says stays as it is, and one forced off by missing
  // hardware is no choice of the player's.
  auto keep = [&](const char* key, bool value, bool byDefault) {
    if (file.get_bool(key).value_or(byDefault) != value) file.set_bool(key, value);
  };
  if (settings.soundUnavailable == 0) keep("sound", settings.soundOff == 0, true);
  if (joy_init(1) >= 0) keep("joystick", settings.joystickOff == 0, true);
  userSettings.keep_window(file);
  userSettings.save(file);
}

}  // namespace kelvo
