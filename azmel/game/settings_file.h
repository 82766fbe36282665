#pragma once
#include <string>
#include <string_view>

// azmel.ini: player count, sound, question type and the four player names.

inline constexpr const char* kSettingsFileName = "azmel.ini";

struct Settings {
  int playerCount = 0;
  bool soundEffectsOn = true;
  bool trueFalseMode = false;
  std::string playerNames[5] = {"", "Player 1", "Player 2", "Player 3", "Player 4"};
};

// Reads the text of a settings file. What cannot be read keeps its default; a
// player count outside 0..4 counts as 0 (ask).
Settings parseSettings(std::string_view text);
// The seven CR LF lines of the file.
std::string formatSettings(const Settings& settings);

// Where the user's azmel.ini is: $XDG_CONFIG_HOME/azmel/azmel.ini.
std::string userSettingsPath();
// The game's settings from the user's azmel.ini; until there is one, from the
// disk folder's (the current directory's), else the defaults.
void loadSettings();
// Writes the game's settings to the user's azmel.ini (through a temporary file
// and a rename, a link kept a link). False when it failed.
bool saveSettings();
