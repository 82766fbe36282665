#pragma once
#include <optional>
#include <string>
#include <vector>

// azmel as a desktop program: its options in front of the DOS switches, and
// settings.ini in ~/.config/azmel (the window, the music question's answer).
// The game's own azmel.ini lives beside it (settings_file.h).

namespace azmel {

struct StartOptions {
  std::optional<bool> fullscreen;  // --fullscreen / --window
  int scale = 0;                   // --scale N, 0 when not given
  std::optional<bool> music;       // --music / --no-music
  std::vector<char*> dosArguments;  // argv[0], the switches ("-", "+", letters, digits), nullptr
};

// --help and --version print and exit 0; a wrong option exits 2.
StartOptions readStartOptions(int argc, char** argv);

// Before the platform starts: the window as the options (else settings.ini)
// ask, the answer to the music question, the desktop identity.
void applyUserSettings(const StartOptions& options);
// At the orderly exit: a full-screen choice made with Alt+Enter is kept.
void saveUserSettings();

// The folder of azmel.ini and settings.ini: $XDG_CONFIG_HOME/azmel or ~/.config/azmel.
std::string userConfigFolder();

}  // namespace azmel
