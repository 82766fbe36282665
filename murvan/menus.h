#pragma once
#include <array>
#include <string>

#include "command_tail.h"

// Menus and keyed questions whose answer becomes the exit code.

namespace murvan {

inline constexpr int kMenuSlots = 10;
using MenuItems = std::array<std::string, kMenuSlots>;

int ask_key(const std::string& prompt, const std::string& allowed, int fg, int bg);
int window_ask(const std::string& prompt, const std::string& allowed, int column, int row, int fg,
               int bg);
// Where a menu stands and its colours: column or row 0 centres it, fg + bg == 0
// takes white, highlight_fg + highlight_bg == 0 black on grey.
struct MenuLook {
  int column = 0;
  int row = 0;
  int fg = 0;
  int bg = 0;
  int highlight_fg = 0;
  int highlight_bg = 0;
};

// Both return the chosen item, 1-based (0 for a menu without items). A
// resized screen lays the menu out again; with stop_on_resize, run_menu
// returns instead, with the item it had reached and *stopped set.
int run_menu(const MenuItems& items, MenuLook look, int first = 1, bool* stopped = nullptr);
int window_menu(const MenuItems& items, MenuLook look);

// The quoted items of a menu command, cut to max_length and padded to one
// width; returns how many quote pairs were read.
int parse_menu_items(const std::string& raw, int max_length, MenuItems& items);

int ask_command(const CommandTail& tail, bool in_window);
int menu_command(const CommandTail& tail, bool in_window);

}  // namespace murvan
