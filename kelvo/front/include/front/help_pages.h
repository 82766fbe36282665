#pragma once

namespace kelvo {

// The help pages (title key R) and the options page (title key O). Both test
// keys as held, with the keyboard handler installed.

inline constexpr int kHelpPageCount = 6;

// Draws help page index (0 to 5) on a cleared screen.
void drawHelpPage(int index);
void helpPages();
// The sound and joystick lines as the switches stand.
void drawOptions();
void optionsPage();

}  // namespace kelvo
