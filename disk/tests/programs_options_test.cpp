// Every program of the disk answers --help and --version and refuses unknown
// options before it opens a window or touches the terminal.
#include <gtest/gtest.h>

#include <string>

#include "desktopkit/command_line.h"
#include "vpc/testkit.h"

namespace {

namespace tk = vpc::testkit;

// Runs the disk's programs and checks how they answer their command line. Each Case row holds a
// program, its arguments and what must come back; the parameterised test runs it in a temporary
// directory with empty display variables, then compares the exit code, the start of stdout and the
// whole of stderr. Rows fill the fields by position, so the field order must hold. A separate test
// searches azmel's help text for its switch lines.
struct Case {
  const char* program;
  std::vector<std::string> args;
  int exit_code;
  std::string out_starts;  // stdout begins so
  std::string err;         // stderr, whole
};

class ProgramOptions : public testing::TestWithParam<Case> {};

TEST_P(ProgramOptions, AnswerBeforeAnythingOpens) {
  const Case& c = GetParam();
  tk::TempDir dir;
  tk::RunOptions o;
  o.args = c.args;
  o.headless = false;  // with no display at all: a window would be exit 125
  o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"TERM", "dumb"}};
  o.timeout_seconds = 30;
  const tk::RunResult r = tk::run(std::string(VPC_DISK_DIR) + "/" + c.program, dir, o);
  EXPECT_EQ(r.exit_code, c.exit_code) << tk::describe(r);
  // An empty out_starts matches whatever was printed, so the refusal rows leave stdout unchecked.
  // Output shorter than the prefix is simply unequal: substr from 0 stops at the end and does not
  // throw.
  EXPECT_EQ(r.out.substr(0, c.out_starts.size()), c.out_starts) << r.out;
  // Compared whole, so the help and version rows require an empty stderr.
  EXPECT_EQ(r.err, c.err);
}

// The version rows put a newline after this, so a longer version string fails even though stdout
// is compared by prefix.
const std::string kVersion = desktopkit::version();

INSTANTIATE_TEST_SUITE_P(
    Disk, ProgramOptions,
    testing::Values(
        Case{"kelvo", {"--help"}, 0, "Usage: kelvo [OPTION]...\nKelvo: ", ""},
        Case{"kelvo", {"--version"}, 0, "kelvo " + kVersion + "\n", ""},
        Case{"kelvo", {"--fly"}, 2, "", "kelvo: unrecognised option '--fly' (see kelvo --help)\n"},
        Case{"kelvo", {"--scale", "0"}, 2, "",
             "kelvo: option '--scale' takes a whole number from 1 to 8 (see kelvo --help)\n"},
        // kelvo takes no arguments: the short forms players try are mistakes too.
        Case{"kelvo", {"-h"}, 2, "", "kelvo: unexpected argument '-h' (see kelvo --help)\n"},
        Case{"kelvo", {"-v"}, 2, "", "kelvo: unexpected argument '-v' (see kelvo --help)\n"},
        Case{"kelvo", {"--window", "foo"}, 2, "",
             "kelvo: unexpected argument 'foo' (see kelvo --help)\n"},
        Case{"kelvo", {"--", "--help"}, 2, "",
             "kelvo: unexpected argument '--help' (see kelvo --help)\n"},
        Case{"azmel", {"--help"}, 0, "Usage: azmel [OPTION]... [SWITCH]...\nAll About Azmel", ""},
        Case{"azmel", {"--version"}, 0, "azmel " + kVersion + "\n", ""},
        Case{"azmel", {"--no-music", "--sound"}, 2, "",
             "azmel: unrecognised option '--sound' (see azmel --help)\n"},
        Case{"picshow", {"--help"}, 0, "Usage: picshow [OPTION]... [MODE [FILE]]\n", ""},
        Case{"picshow", {"--version"}, 0, "picshow " + kVersion + "\n", ""},
        Case{"picshow", {"--fullscreen", "1", "x.pcx"}, 2, "",
             "picshow: unrecognised option '--fullscreen' (see picshow --help)\n"},
        Case{"murvan", {"--help"}, 0, "Usage: murvan [OPTION]... COMMAND [ARGUMENT]...\n", ""},
        Case{"murvan", {"--version"}, 0, "murvan " + kVersion + "\n", ""},
        Case{"murvan", {"--colour", "CLS"}, 2, "",
             "murvan: unrecognised option '--colour' (see murvan --help)\n"}),
    [](const auto& info) {
      // googletest needs unique names without punctuation. Program names repeat, so the zero-based
      // row index tells them apart: the --fly row becomes kelvo_2.
      std::string name = std::string(info.param.program) + "_" + std::to_string(info.index);
      return name;
    });

TEST(ProgramOptions, AzmelsHelpListsEverySwitchItTakes) {
  tk::TempDir dir;
  tk::RunOptions o;
  o.args = {"--help"};
  o.headless = false;
  o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  o.timeout_seconds = 30;
  const tk::RunResult r = tk::run(std::string(VPC_DISK_DIR) + "/azmel", dir, o);
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  // The newlines at both ends make each text match a complete help line, column spacing included.
  // Each search starts from the top, so the order of the lines is free.
  for (const char* line : {"\n  t / m            true-or-false or multiple-choice questions\n",
                           "\n  1 to 4           that many players (no question)\n",
                           "\n  s / o            sound effects on / off\n",
                           "\n  -  or  +         no music / music (the last one counts)\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
}

}  // namespace
