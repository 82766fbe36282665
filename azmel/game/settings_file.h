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

// The game's settings from azmel.ini in the current directory, or the defaults
// when there is none or it cannot be read.
void loadSettings();
// Writes the game's settings to azmel.ini (through a temporary file of its own
// and a rename, so a failed write or a second game saving at the same moment
// never leaves a half or mixed file). False when it failed.
bool saveSettings();

}  // namespace azmel
