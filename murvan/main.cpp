// murvan: one screen command per call, for shell scripts. The answer of a
// question or menu is the exit code.
#include <desktopkit/command_line.h>

#include <string>

#include "command_tail.h"
#include "console.h"
#include "dispatch.h"
#include "terminal_console.h"

namespace {

// Commands that wait for keys: type-ahead on the terminal is theirs.
bool reads_keys(const std::string& word) {
  for (const char* w : {"ASK", "WINDASK", "MENU", "WINDMENU", "PAUSE", "SOUND"})
    if (word == w) return true;
  return false;
}

// LOCATE sets both coordinates before anything uses the cursor.
bool places_cursor(const std::string& word) {
  return word == "LOCATE";
}

// BOX and LOCATE name rows of the screen; the others draw from the cursor.
bool draws_at_cursor(const std::string& word) {
  return word != "BOX" && word != "LOCATE";
}

}  // namespace

int main(int argc, char** argv) {
  desktopkit::Options options = desktopkit::parse_options(
      argc, argv,
      {"murvan", "COMMAND [ARGUMENT]...",
       "One screen command per call for shell scripts; a question's answer is the exit code.",
       nullptr},
      {});
  argc = static_cast<int>(options.rest.size()) - 1;
  argv = options.rest.data();
  const std::string line = murvan::tail_from_arguments(argc, argv);
  const std::string word = murvan::make_command_tail(line).word;
  murvan::TerminalConsole terminal(reads_keys(word), places_cursor(word), draws_at_cursor(word));
  murvan::set_console(&terminal);
  terminal.finish(murvan::run_command_line(line));
}
