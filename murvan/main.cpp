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
  murvan::TerminalConsole terminal(reads_keys(murvan::make_command_tail(line).word));
  murvan::set_console(&terminal);
  terminal.finish(murvan::run_command_line(line));
}
