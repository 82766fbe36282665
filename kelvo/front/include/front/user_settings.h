#pragma once
#include <desktopkit/program.h>

// kelvo as a desktop program: its options, and settings.ini in ~/.config/kelvo
// (the sound and joystick switches and the window's settings, kept from one
// run to the next).

namespace kelvo {

// settings.ini as read at the start.
extern desktopkit::ProgramSettings userSettings;

// The start up to the platform: the options (--help and --version answer
// before anything opens), the data folder, the switches as settings.ini has
// them, the window as the command line (else the file) asks, the identity.
void startDesktopProgram(int argc, char** argv);
// At the orderly exit: writes the file when a setting the player changed differs.
void saveUserSettings();

}  // namespace kelvo
