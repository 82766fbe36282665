#pragma once

// What the user's terminal can do, from its terminfo entry.

namespace murvan {

struct TerminalAbilities {
  bool alternate_screen = false;  // smcup and rmcup
  bool reports_cursor = false;    // u7, the cursor position query
  bool moves_cursor = true;       // cup: without it only lines of text
  bool colours = true;            // at least the 8 ANSI colours
  bool shows_cursor = true;       // cnorm
};

// For the terminal on fd as TERM names it. Without TERM: no queries and no
// alternate screen, drawn as before with moves and colours. A TERM this
// machine has no entry for: everything, as the terminals that follow the
// xterm conventions have it.
TerminalAbilities terminal_abilities(int fd);

}  // namespace murvan
