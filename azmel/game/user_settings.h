#pragma once
#include <desktopkit/program.h>

#include <string>
#include <vector>

// azmel as a desktop program: its options in front of the DOS switches, and
// settings.ini in ~/.config/azmel (the window, the music question's answer).
// The game's own azmel.ini lives beside it (settings_file.h).

namespace azmel {

// settings.ini as read at the start.
extern desktopkit::ProgramSettings userSettings;

// The start up to the platform: the options (--help and --version print and
// exit 0, a wrong option exits 2), the data folder, the window as the options
// (else settings.ini) ask, the answer to the music question, the identity.
// Returns argv[0], the DOS switches ("-", "+", letters, digits) and nullptr.
std::vector<char*> startDesktopProgram(int argc, char** argv);
// At the orderly exit: a full-screen choice made with Alt+Enter is kept.
void saveUserSettings();

// The folder of azmel.ini and settings.ini: $XDG_CONFIG_HOME/azmel or ~/.config/azmel.
std::string userConfigFolder();

}  // namespace azmel
