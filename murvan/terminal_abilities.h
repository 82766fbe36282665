#pragma once

// What the user's terminal can do, from its terminfo entry.

namespace murvan {

struct TerminalAbilities {
  bool alternate_screen = false;  // smcup and rmcup
  bool reports_cursor = false;    // u7, the cursor position query
};

// For the terminal on fd as TERM names it. Without TERM: nothing. A TERM
// this machine has no entry for: both, as the terminals that follow the
// xterm conventions have them.
TerminalAbilities terminal_abilities(int fd);

}  // namespace murvan
