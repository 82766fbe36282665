#pragma once
#include <vector>

namespace kelvo {

// The help pages (title key R) and the options page (title key O). Both test
// keys as held, with the keyboard handler installed.

inline constexpr int kHelpPageCount = 6;

// A text of a help page: where (screen position of its baseline), in which
// colour, what.
struct HelpLine {
  int x, y;
  int colour;
  const char* text;
};
// Every text of help page index (0 to 5) in the order it is drawn: the page
// number line, the body, "PRESS SPACE TO EXIT".
std::vector<HelpLine> helpPageLines(int index);
// Draws help page index on a cleared screen.
void drawHelpPage(int index);
void helpPages();
// The sound and joystick lines as the switches stand.
void drawOptions();
void optionsPage();

}  // namespace kelvo
