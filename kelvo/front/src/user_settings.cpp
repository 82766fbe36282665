#include "front/user_settings.h"

#include <filekit/files.h>
#include <gfxkit/gfx.h>
#include <vpc/recording.h>

#include "engine/actor.h"
#include "front/key_settings.h"
#include "kelvo_icon.h"

namespace kelvo {

desktopkit::ProgramSettings userSettings;

namespace {

constexpr const char* kMore =
    "Keys in play:\n"
    "  arrow keys       fly\n"
    "  Alt or Ctrl      fire (so does joystick button 1)\n"
    "  F2               sound on or off\n"
    "  F3, F4           volume down or up by 10\n"
    "  Esc              ask to quit\n"
    "  Pause            pause (so does leaving the window); any key or click goes on\n"
    "  F12              screenshot into the pictures folder\n"
    "  Alt+Enter        full screen or window\n"
    "On the title: P play, R help, S high scores, O options, Q quit.\n"
    "A game controller alone: Start is P on the title, Space on the pages and pause\n"
    "in play; the stick or D-pad flies, A fires and says yes, B is Esc and no; in\n"
    "the name entry Up/Down choose a letter, A types it, B erases, Start ends.\n"
    "\n"
    "Keys of your own in settings.ini: left=, right=, up=, down=, fire=, each a\n"
    "list of keys by SDL's names: A-Z, 0-9, F1-F12, Left, Right, Up, Down, Space,\n"
    "Return, Escape, Backspace, Tab, Left Ctrl, Right Ctrl, Left Shift, Right Shift,\n"
    "Left Alt, Right Alt, Insert, Delete, Home, End, PageUp, PageDown, Keypad 0-9,\n"
    "Keypad +, Keypad -, punctuation by its character; pad.left= ... pad.fire= list\n"
    "controller buttons (a, b, x, y, back, start, leftshoulder, rightshoulder, dpup,\n"
    "dpdown, dpleft, dpright, ...):\n"
    "  fire=Left Alt,Right Ctrl,Z\n"
    "  pad.fire=rightshoulder\n"
    "\n"
    "Files:\n"
    "  ~/.config/kelvo/settings.ini   sound, joystick, window, volume, keys; grab=no leaves\n"
    "                                 Alt+Space and the like to the desktop during play\n"
    "  ~/.local/share/kelvo/ZUBSCORE.DAT   the high scores (KELVO_SCORE_FILE names another)\n";

desktopkit::ProgramInfo programInfo() {
  return {
      {"kelvo", "", "Kelvo: fly the last fighter up through five levels of enemy waves.", kMore},
      {{"--record", "FILE", "write what you do to FILE (to replay, or for a bug report)", 0, 0,
        true},
       {"--replay", "FILE", "play FILE back as it was recorded (enters no high score)", 0, 0,
        true}},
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
  // Meant from where the user started the game, as the platform's paths are,
  // not from the data folder the start moves into.
  filekit::anchor_path_variable("KELVO_SCORE_FILE");
  desktopkit::start_program(argc, argv, programInfo(), userSettings);
  if (userSettings.file().get_bool("sound") == false) settings.soundOff = 1;
  if (userSettings.file().get_bool("joystick") == false) settings.joystickOff = 1;
  applyKeySettings(userSettings.file());
  if (userSettings.file().get_bool("grab") == false) settings.grabKeyboard = false;
}

void saveUserSettings() {
  if (vpc::replaying()) return;  // what a replay changes is the recording's, not the player's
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
