#pragma once
#include "front/command_line.h"

// settings.ini in ~/.config/kelvo: the sound and joystick switches and the
// window's settings, kept from one run to the next.

namespace kelvo {

// Before the platform starts: the switches as the file has them, the window as
// the command line (else the file) asks, and the program's desktop identity.
void applyUserSettings(const CommandLine& commandLine);
// At the orderly exit: writes the file when a setting the player changed differs.
void saveUserSettings();

}  // namespace kelvo
