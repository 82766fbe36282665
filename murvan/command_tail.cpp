/*
 * Joins the program's arguments into one line of screen bytes, and splits off a line's command
 * word for dispatch.
 */
#include "command_tail.h"

#include "cp437.h"
#include "string_primitives.h"

namespace murvan {

CommandTail make_command_tail(const std::string& line) {
  CommandTail tail;
  size_t start = 0;
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  tail.raw = line.substr(start);
  tail.upper = upper(tail.raw);
  tail.split = find(tail.raw, " ");
  // The cut includes the space at split, which trim_right removes: PRINT "x" has split 6 and word
  // PRINT.
  tail.word = tail.split > 0 ? trim_right(left(tail.upper, tail.split)) : tail.upper;
  return tail;
}

std::string tail_from_arguments(int argc, const char* const* argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return utf8_to_cp437(line);
}

}  // namespace murvan
