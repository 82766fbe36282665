#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "game_state.h"

namespace azmel {

// azmel.ini: player count, sound, question type and the four player names.

inline constexpr const char* kSettingsFileName = "azmel.ini";
// Far above the largest file the game writes (seven lines, names of 255).
inline constexpr std::size_t kSettingsFileCap = 64 * 1024;

// Reads the text of a settings file. What cannot be read keeps its default; a
// player count outside 0..4 counts as 0 (ask).
Settings parseSettings(std::string_view text);
// The seven CR LF lines of the file.
std::string formatSettings(const Settings& values);

// Where the user's azmel.ini is: $XDG_CONFIG_HOME/azmel/azmel.ini.
std::string userSettingsPath();
// The game's settings from the user's azmel.ini; until there is one, from the
// disk folder's (the current directory's), else the defaults.
void loadSettings();
// Writes the game's settings to the user's azmel.ini (through a temporary file
// and a rename, a link kept a link). False when it failed.
bool saveSettings();

}  // namespace azmel
