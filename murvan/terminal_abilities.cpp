/*
 * Turns terminfo lookups for TERM into yes-or-no abilities, with fixed answers when TERM or its
 * entry is missing.
 */
#include "terminal_abilities.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>

namespace murvan {

TerminalAbilities terminal_abilities(int fd) {
  const char* term = std::getenv("TERM");
  if (!term || !*term) return {};
  int status = 0;
  // Given a status pointer, setupterm returns on failure; with null it would print a message and
  // end the program.
  if (setupterm(nullptr, fd, &status) != OK || status != 1) return {true, true, true, true, true};
  auto has = [](const char* name) {
    const char* v = tigetstr(name);
    return v != nullptr && v != reinterpret_cast<const char*>(-1) && *v != '\0';
  };
  TerminalAbilities can;
  can.alternate_screen = has("smcup") && has("rmcup");
  can.reports_cursor = has("u7");
  can.moves_cursor = has("cup");
  can.colours = tigetnum("colors") >= 8 && has("setaf");
  can.shows_cursor = has("cnorm");
  return can;
}

}  // namespace murvan
