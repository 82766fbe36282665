#pragma once
#include <string>

#include "command_tail.h"

// One call of the program: the command word picks the handler, whose answer
// becomes the exit code.

namespace murvan {

// Runs the command line on the active console; returns the exit code.
int run_command_line(const std::string& line);

int help_screen(const CommandTail& tail);
int undefined_command(const CommandTail& tail);

}  // namespace murvan
