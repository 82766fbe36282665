#pragma once
#include <string>

// The command line of one call, as the commands read it.

namespace murvan {

struct CommandTail {
  std::string raw;    // leading spaces and tabs removed, case as typed
  std::string upper;  // a-z raised, same positions as raw
  int split = 0;      // position of the first space, 0 when there is none
  std::string word;   // the command word, upper case
};

CommandTail make_command_tail(const std::string& line);

// Joins the program's arguments by one space each and turns them from UTF-8
// into screen bytes.
std::string tail_from_arguments(int argc, const char* const* argv);

}  // namespace murvan
