#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

// GNU-style options in front of a program's own (DOS-style) arguments:
// --help and --version for every program, the window options for the games.
// Options end at the first argument that does not start with "--" (or after "--").

namespace desktopkit {

struct Option {
  const char* name;      // "--scale"
  const char* argument;  // "N" when it takes a whole number, else nullptr
  const char* help;      // one line for --help
  int min = 0, max = 0;  // the number's range
  bool text = false;     // the argument is any text (a file name), not a number
};

struct ProgramText {
  const char* name;       // "kelvo"
  const char* arguments;  // what follows the options in the usage line; "": takes none
  const char* summary;    // one line: what the program is
  const char* more;       // further lines after the options (keys, files), or nullptr
};

struct Options {
  std::set<std::string> given;         // the options given, by name
  std::map<std::string, int> numbers;  // the numbers of those that take one
  std::map<std::string, std::string> texts;  // the texts of those that take one
  std::vector<char*> rest;             // argv[0] and the program's own arguments
  bool has(const std::string& name) const { return given.count(name) != 0; }
};

// The window options of the games: --fullscreen, --window, --scale N.
std::vector<Option> window_options();

// Reads the options. --help prints the usage on stdout and --version the name
// and version, each then exits 0; an unknown option, a bad number or an
// argument to a program that takes none prints one line on stderr and exits
// 2. Nothing else is touched before that.
Options parse_options(int argc, char** argv, const ProgramText& text,
                      const std::vector<Option>& options);

// The usage text --help prints (exposed for tests).
std::string usage_text(const ProgramText& text, const std::vector<Option>& options);

// The version of the disk's build.
const char* version();

}  // namespace desktopkit
