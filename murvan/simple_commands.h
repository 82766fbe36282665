#pragma once
#include "command_tail.h"

// PRINT, CENTER, LOCATE, SOUND and PAUSE.

namespace murvan {

int print_command(const CommandTail& tail, bool centred);
int locate_command(const CommandTail& tail);
int sound_command(const CommandTail& tail);
int pause_command(const CommandTail& tail);

}  // namespace murvan
