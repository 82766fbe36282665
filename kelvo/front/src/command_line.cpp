/*
 * Hands the program's arguments, with the help text below, to the desktop kit's parser and copies
 * the window options it found into a CommandLine. An option not given keeps its default, an empty
 * fullscreen or a scale of 0, so that a caller can tell it from a given one.
 */
#include "front/command_line.h"

#include <desktopkit/command_line.h>

namespace kelvo {

namespace {

constexpr const char* kMore =
    "Keys in play:\n"
    "  arrow keys       fly\n"
    "  Alt or Ctrl      fire (so does joystick button 1)\n"
    "  F2               sound on or off\n"
    "  Esc              ask to quit\n"
    "  Pause            pause (so does leaving the window); any key goes on\n"
    "  F12              screenshot into the pictures folder\n"
    "  Alt+Enter        full screen or window\n"
    "On the title: P play, R help, S high scores, O options, Q quit.\n"
    "\n"
    "Files:\n"
    "  ~/.config/kelvo/settings.ini   sound, joystick, fullscreen and scale\n"
    "  ~/.local/share/kelvo/ZUBSCORE.DAT   the high scores (KELVO_SCORE_FILE names another)\n";

}  // namespace

CommandLine readCommandLine(int argc, char** argv) {
  const desktopkit::ProgramText text{
      "kelvo", "", "Kelvo: fly the last fighter up through five levels of enemy waves.", kMore};
  const desktopkit::Options o =
      desktopkit::parse_options(argc, argv, text, desktopkit::window_options());
  CommandLine c;
  if (o.has("--fullscreen")) c.fullscreen = true;
  // Tested second, so --window decides if both flags are set.
  if (o.has("--window")) c.fullscreen = false;
  // at() would throw on an absent key, hence the count test.
  if (o.numbers.count("--scale")) c.scale = o.numbers.at("--scale");
  return c;
}

}  // namespace kelvo
