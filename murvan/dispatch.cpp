/*
 * Runs one command line from start to exit code. Shared state is reset first, then the line
 * becomes a CommandTail, and the first table entry whose word equals the tail's word receives it;
 * its answer is the exit code. A word without an entry ends in undefined_command.
 */
#include "dispatch.h"

#include "console.h"
#include "menus.h"
#include "simple_commands.h"
#include "window.h"

namespace murvan {
namespace {

using Handler = int (*)(const CommandTail&);

// The handler is a plain function pointer, so the table's lambdas capture nothing; they only fix
// the flag by which two words share one function.
struct Command {
  const char* word;
  Handler handler;
};

// Compared in this order; the first exact match runs.
constexpr Command kCommands[] = {
    {"SOUND", sound_command},
    {"LOCATE", locate_command},
    {"", help_screen},
    {"PRINT", [](const CommandTail& t) { return print_command(t, false); }},
    {"CENTER", [](const CommandTail& t) { return print_command(t, true); }},
    {"FRAME", frame_command},
    {"ASK", [](const CommandTail& t) { return ask_command(t, false); }},
    {"WINDASK", [](const CommandTail& t) { return ask_command(t, true); }},
    {"MENU", [](const CommandTail& t) { return menu_command(t, false); }},
    {"WINDMENU", [](const CommandTail& t) { return menu_command(t, true); }},
    {"BOX", box_command},
    {"PAUSE", pause_command},
};

// Separate from kCommands: a command added there appears in the help only once it has a line here.
constexpr const char* kUsageLines[] = {
    "ASK \"prompt\", \"allowed\" [, foreground color [, background color]]",
    "BOX X1, Y1, X2, Y2 [, foreground color [, background color]]",
    "CENTER \"string\" [, foreground color [, background color]]",
    "FRAME \"string\" [, foreground color [, background color]]",
    "LOCATE row [, column]",
    "MENU \"string1\" [,\"string2\" ...]",
    "SOUND frequency, duration [,frequency, duration ...]",
    "WINDASK \"prompt\", \"allowed\" [, foreground color [, background color]]",
    "WINDMENU \"string1\" [,\"string2\" ...]",
};

}  // namespace

// Reached through the table's empty word, when the line holds nothing but spaces and tabs. The
// screen is cleared before any colour is set, so it takes attribute 7 from run_command_line.
int help_screen(const CommandTail&) {
  clear_screen();
  write_line("");
  set_colour(11);
  frame_line("Murvan Help Screen");
  write_line("");
  set_colour(15, 0);
  tab_to(5);
  write_line("Format: MURVAN command string");
  write_line("");
  set_colour(13);
  write_line("");
  center_line("Command string options:");
  write_line("");
  set_colour(15);
  for (const char* line : kUsageLines) {
    tab_to(5);
    write_line(line);
  }
  set_colour(7, 0);
  return 0;
}

// The exit code is 0 here too; only the message and the bell tell of the unknown word.
int undefined_command(const CommandTail&) {
  set_colour(15, 0);
  write_line("Undefined command.");
  beep();
  set_colour(7, 0);
  return 0;
}

int run_command_line(const std::string& line) {
  // These values outlive a call, so a second call in the same process would otherwise start with
  // the window, colour and print column of the first.
  window_state = WindowState{};
  console().screen().attr = 7;
  console().screen().print_column = 0;
  const CommandTail tail = make_command_tail(line);
  show_cursor();
  // The whole word must match: PRINT"x" without a space yields the word PRINT"X" and finds no
  // entry.
  for (const Command& command : kCommands)
    if (tail.word == command.word) return command.handler(tail);
  return undefined_command(tail);
}

}  // namespace murvan
