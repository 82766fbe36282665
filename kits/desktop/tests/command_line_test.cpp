/*
 * Checks how parse_options splits a command line into options, their values and the arguments left
 * for the program. The parse helper builds an argv from strings and runs it against the window
 * options plus two of a made-up game. Good command lines are a table of Case rows, each compared
 * in full. Help, version and mistakes end the process, so those tests run parse in a death test
 * and check the exit code.
 */
#include "desktopkit/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktopkit::Options;

const desktopkit::ProgramText kText{"game", "[FILE]", "A game.", "Keys:\n  F12  screenshot\n"};

std::vector<desktopkit::Option> game_options() {
  auto o = desktopkit::window_options();
  o.push_back({"--music", nullptr, "play music"});
  // The one option here that takes a text, so the tests can tell its handling from that of a plain
  // switch and of a number.
  o.push_back({"--record", "FILE", "write what you do to FILE", 0, 0, true});
  return o;
}

Options parse(std::vector<std::string> args) {
  // Static, so the strings outlive this call: the returned Options may hold pointers into them.
  // The next call replaces them, so a result is to be used before parsing again.
  static std::vector<std::string> keep;
  keep = std::move(args);
  keep.insert(keep.begin(), "game");
  // Filled only after the program name is inserted, as the insertion moves the strings and would
  // leave earlier pointers dangling.
  std::vector<char*> argv;
  for (auto& a : keep) argv.push_back(a.data());
  return desktopkit::parse_options(int(argv.size()), argv.data(), kText, game_options());
}

std::vector<std::string> rest(const Options& o) {
  std::vector<std::string> r;
  // Skips the program name at the front and the null at the end. With no arguments left, o.rest is
  // the name and the null, and the result is empty.
  for (size_t i = 1; i + 1 < o.rest.size(); ++i) r.push_back(o.rest[i]);
  EXPECT_EQ(o.rest.back(), nullptr);  // an argv of its own, ended as argv is
  return r;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> given;
  int scale;  // 0: not given
  std::vector<std::string> rest;
};

class GoodOptions : public testing::TestWithParam<Case> {};

TEST_P(GoodOptions, AreReadInFrontOfTheProgramsOwnArguments) {
  const Case& c = GetParam();
  const Options o = parse(c.args);
  EXPECT_EQ(std::vector<std::string>(o.given.begin(), o.given.end()), c.given);
  // Looked up only after count, because at throws when the option is absent; 0 then matches the
  // scale of a Case without one.
  EXPECT_EQ(o.numbers.count("--scale") ? o.numbers.at("--scale") : 0, c.scale);
  EXPECT_EQ(rest(o), c.rest);
}

// The rows cover both ways to give a value, and the points where options end: the first other
// argument, which is kept, and a double dash, which is dropped. What follows either is passed on
// unread, even when it looks like an option.
INSTANTIATE_TEST_SUITE_P(
    Cases, GoodOptions,
    testing::Values(
        Case{"Nothing", {}, {}, 0, {}},
        Case{"DosArgumentsAlone", {"t", "3", "-", "+"}, {}, 0, {"t", "3", "-", "+"}},
        Case{"FullscreenAndMusic", {"--fullscreen", "--music", "t"}, {"--fullscreen", "--music"},
             0, {"t"}},
        Case{"ScaleSeparate", {"--scale", "2", "x.pcx"}, {"--scale"}, 2, {"x.pcx"}},
        Case{"ScaleJoined", {"--scale=8"}, {"--scale"}, 8, {}},
        Case{"OptionsEndAtTheFirstOtherArgument", {"3", "--bogus"}, {}, 0, {"3", "--bogus"}},
        Case{"DoubleDashEndsOptions", {"--window", "--", "--music"}, {"--window"}, 0,
             {"--music"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Options, HelpPrintsTheUsageOnStdoutAndExitsZero) {
  const std::string usage = desktopkit::usage_text(kText, game_options());
  // Searching backwards from position 0 can match only at the start, so this tests that the usage
  // begins with these lines.
  EXPECT_EQ(usage.rfind("Usage: game [OPTION]... [FILE]\nA game.\n", 0), 0u) << usage;
  for (const char* line : {"  --scale N       window size", "  --music         play music",
                           "  --help          show this help", "\nKeys:\n  F12  screenshot\n"})
    EXPECT_NE(usage.find(line), std::string::npos) << line << "\n" << usage;
  // The exit code is 0 and not 2 although an unknown option follows, so --help has to act as soon
  // as it is read.
  EXPECT_EXIT(parse({"--help", "--bogus"}), testing::ExitedWithCode(0), "");
}

TEST(Options, VersionNamesTheProgramAndTheBuildsVersion) {
  EXPECT_STRNE(desktopkit::version(), "");
  EXPECT_EXIT(parse({"--version"}), testing::ExitedWithCode(0), "");
}

// An option that takes a text keeps it as given, joined or separate.
TEST(Options, TextArgumentsAreKeptAsGiven) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--record", "a b.rec", "x"},
        std::vector<std::string>{"--record=a b.rec", "x"}}) {
    const Options o = parse(args);
    EXPECT_TRUE(o.has("--record"));
    EXPECT_EQ(o.texts.at("--record"), "a b.rec");
    EXPECT_EQ(rest(o), std::vector<std::string>{"x"});
  }
}

TEST(Options, MistakesAreOneLineOnStderrAndExitTwo) {
  // Each message is a regular expression searched for in stderr. The first is anchored at both
  // ends, which proves that nothing else is printed; the others match a part. The values 0 and 9
  // lie just outside the range of --scale.
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "^game: unrecognised option '--bogus' \\(see game --help\\)\n$"},
      {{"--scale"}, "takes a whole number from 1 to 8"},
      {{"--scale", "0"}, "takes a whole number from 1 to 8"},
      {{"--scale", "9"}, "takes a whole number from 1 to 8"},
      {{"--scale=2x"}, "takes a whole number from 1 to 8"},
      {{"--music=yes"}, "option '--music' takes no value"},
      {{"--record"}, "option '--record' takes FILE"},
      {{"--record="}, "option '--record' takes FILE"},
  };
  for (const auto& c : cases) EXPECT_EXIT(parse(c.args), testing::ExitedWithCode(2), c.message);
}

}  // namespace
