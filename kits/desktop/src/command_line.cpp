/*
 * Turns a program's command line into an Options record and prints the help, version and error
 * texts that go with it. parse_options walks the leading "--" arguments, looks them up in the
 * caller's list and leaves the remainder in rest. --help and --version are matched before that
 * list, and usage_text appends them so that they still show in the help. Mistakes go through
 * bad_usage, which ends the process, so a returned record holds only recognised options and values
 * that passed their check.
 */
#include "desktopkit/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace desktopkit {

namespace {

const Option kHelp{"--help", nullptr, "show this help and exit"};
const Option kVersion{"--version", nullptr, "show the version and exit"};

// Callers rely on this not returning: parse_options uses found and value right after the checks
// that call it.
[[noreturn]] void bad_usage(const ProgramText& text, const std::string& message) {
  std::fprintf(stderr, "%s: %s (see %s --help)\n", text.name, message.c_str(), text.name);
  std::exit(2);
}

// Takes plain digits only, so a sign, a space, an empty string or null is refused, and *out is
// written only on success.
bool whole_number(const char* s, int lo, int hi, int* out) {
  if (!s || !*s) return false;
  long v = 0;
  for (const char* p = s; *p; ++p) {
    // The limit is tested before the next digit is added, so v never passes 10000009 and cannot
    // overflow a long.
    if (*p < '0' || *p > '9' || v > 1000000) return false;
    v = v * 10 + (*p - '0');
  }
  if (v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

}  // namespace

std::vector<Option> window_options() {
  return {
      {"--fullscreen", nullptr, "start full screen (Alt+Enter switches)"},
      {"--window", nullptr, "start in a window"},
      {"--scale", "N", "window size in whole steps of 320 x 240 (1 to 8)", 1, 8},
  };
}

const char* version() {
  return VPC_DISK_VERSION;
}

std::string usage_text(const ProgramText& text, const std::vector<Option>& options) {
  std::string out = std::string("Usage: ") + text.name + " [OPTION]...";
  if (text.arguments && *text.arguments) out += std::string(" ") + text.arguments;
  out += "\n" + std::string(text.summary) + "\n\nOptions:\n";
  std::vector<Option> all = options;
  all.push_back(kHelp);
  all.push_back(kVersion);
  for (const Option& o : all) {
    std::string left = std::string("  ") + o.name + (o.argument ? std::string(" ") + o.argument : "");
    // Help texts line up at column 18; a longer option gets two spaces instead, so it never runs
    // into its help.
    if (left.size() < 18) left.resize(18, ' ');
    else left += "  ";
    out += left + o.help + "\n";
  }
  if (text.more) out += std::string("\n") + text.more;
  return out;
}

Options parse_options(int argc, char** argv, const ProgramText& text,
                      const std::vector<Option>& options) {
  Options out;
  out.rest.push_back(argc > 0 ? argv[0] : const_cast<char*>(text.name));
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg.rfind("--", 0) != 0) break;
    if (arg == kHelp.name) {
      std::fputs(usage_text(text, options).c_str(), stdout);
      // Flushing here turns output that could not be written into exit code 1.
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    }
    if (arg == kVersion.name) {
      std::printf("%s %s\n", text.name, version());
      std::exit(std::fflush(stdout) == 0 ? 0 : 1);
    }
    const size_t eq = arg.find('=');
    // Without "=" eq is npos and substr gives the whole argument; "--scale=4" gives "--scale".
    const std::string name = arg.substr(0, eq);
    const Option* found = nullptr;
    for (const Option& o : options)
      if (name == o.name) found = &o;
    if (!found) bad_usage(text, "unrecognised option '" + name + "'");
    if (found->argument) {
      const char* value = nullptr;
      if (eq != std::string::npos)
        value = argv[i] + eq + 1;
      else if (i + 1 < argc)
        value = argv[++i];
      int n = 0;
      if (found->text) {
        if (!value || !*value) bad_usage(text, "option '" + name + "' takes " + found->argument);
        out.texts[name] = value;
      } else if (!whole_number(value, found->min, found->max, &n)) {
        bad_usage(text, "option '" + name + "' takes a whole number from " +
                            std::to_string(found->min) + " to " + std::to_string(found->max));
      } else {
        // A repeated option keeps its last value.
        out.numbers[name] = n;
      }
    } else if (eq != std::string::npos) {
      bad_usage(text, "option '" + name + "' takes no value");
    }
    out.given.insert(name);
  }
  // A program whose usage names no arguments takes none: "-h" or a stray word
  // is a mistake, not a reason to start silently.
  if (i < argc && !(text.arguments && *text.arguments))
    bad_usage(text, std::string("unexpected argument '") + argv[i] + "'");
  for (; i < argc; ++i) out.rest.push_back(argv[i]);
  // Ends the list with a null pointer as argv does, so rest.size() is one more than the number of
  // arguments.
  out.rest.push_back(nullptr);
  return out;
}

}  // namespace desktopkit
