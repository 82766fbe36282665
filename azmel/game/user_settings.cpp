/*
 * Starts azmel as a desktop program and settles whether music plays. startDesktopProgram has to
 * run first: it passes userSettings to the start-up call and then looks there for the music
 * answer. saveUserSettings writes the same object back at the end.
 */
#include "user_settings.h"

#include "award_database.h"
#include "azmel_icon.h"
#include "music.h"

namespace azmel {

desktopkit::ProgramSettings userSettings;

namespace {

constexpr const char* kMore =
    "  --awards=all|classic  the award table: through the 97th ceremony, or the disk's 68\n"
    "\n"
    "Switches after the options, as on the original disk:\n"
    "  t / m            true-or-false or multiple-choice questions\n"
    "  1 to 4           that many players (no question)\n"
    "  s / o            sound effects on / off\n"
    "  -  or  +         no music / music (the last one counts)\n"
    "\n"
    "Keys: the mouse, or the underlined letters; F12 screenshot; Alt+Enter full screen.\n"
    "\n"
    "Files:\n"
    "  ~/.config/azmel/azmel.ini      players, names, sound and question type (Disk on SetUp);\n"
    "                                 the disk folder's azmel.ini is the default\n"
    "  ~/.config/azmel/settings.ini   fullscreen, scale and music=ask|yes|no\n";

desktopkit::ProgramInfo programInfo() {
  return {{"azmel", "[SWITCH]...",
           "All About Azmel: a trivia board game about the film academy awards for one to four "
           "players.",
           kMore},
          {{"--music", nullptr, "play the music without asking, this time"},
           {"--no-music", nullptr, "no music, without asking, this time"}},
          awards.fileName,
          "All About Azmel",
          {.id = "azmel",
           .title = "All About Azmel",
           .window_class = "tandrell-azmel",
           .icon_png = kAzmelIconPng,
           .icon_png_size = kAzmelIconPngSize}};
}

}  // namespace

std::string userConfigFolder() {
  return desktopkit::config_folder("azmel");
}

std::vector<char*> startDesktopProgram(int argc, char** argv) {
  desktopkit::Options options = desktopkit::start_program(argc, argv, programInfo(), userSettings);
  std::optional<bool> answer;
  if (options.has("--music")) answer = true;
  // Tested second, so --no-music wins when both switches are given.
  if (options.has("--no-music")) answer = false;
  if (!answer) {
    // The file counts only without a switch. A value other than yes or no, or no value at all,
    // leaves the answer empty, so the question stays open.
    const std::optional<std::string> saved = userSettings.file().get("music");
    if (saved == "yes") answer = true;
    if (saved == "no") answer = false;
  }
  setMusicAnswer(answer);
  // rest is a member of a local object, which a plain return would copy.
  return std::move(options.rest);
}

void saveUserSettings() {
  // A copy of the values held, so that the save carries the other keys, such as music, along with
  // the window's.
  desktopkit::KeyValueFile file = userSettings.file();
  userSettings.keep_window(file);
  userSettings.save(file);
}

}  // namespace azmel
