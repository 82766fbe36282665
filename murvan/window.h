#pragma once
#include <string>
#include <vector>

#include "command_tail.h"
#include "screen_model.h"

// The pop-up window that covers part of the screen and gives it back, and the
// BOX and FRAME commands.

namespace murvan {

struct WindowState {
  bool open = false;
  int column = 0;
  int row = 0;
  int width = 0;
  int lines = 0;
  std::vector<Cell> saved;  // (width + 4) x (lines + 2), row by row
  int saved_fg = 7;
  int saved_bg = 0;
  int saved_cursor_row = 1;
  int saved_cursor_column = 1;
};
extern WindowState window_state;

struct Colours {
  int fg;
  int bg;
};
Colours current_colours();

// Opens (open_request true) or closes the window; column, row, fg and bg
// come back as the routine placed and coloured it.
void window(const std::vector<std::string>& lines, int& column, int& row, int& fg, int& bg,
            bool open_request);

int box_command(const CommandTail& tail);
int frame_command(const CommandTail& tail);

}  // namespace murvan
