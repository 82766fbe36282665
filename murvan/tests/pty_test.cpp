// The program on a pseudo-terminal served by the test: it answers the cursor
// query and plays the xterm mouse, which tmux cannot be made to send.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "vpc/testkit.h"

namespace {

struct Outcome {
  int code = -1;
  std::string output;
};

// One input, sent once the output holds `after` at least `times` times (a
// sign that the program has reacted to what came before) and the terminal is
// in raw mode (the program reads keys: earlier, Ctrl-C would be a signal to a
// program that may not have its handlers yet, and bytes would be echoed).
struct Input {
  std::string bytes;
  std::string after;
  int times = 1;
};

bool reads_keys(int master) {
  termios t{};
  return tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) == 0;
}

int count_of(const std::string& text, const std::string& part) {
  if (part.empty()) return 1 << 20;
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

Outcome run_on_pty(const std::vector<std::string>& args, const std::vector<Input>& inputs,
                   const std::string& runtime) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", "xterm", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("VPC_MOUSE");
    const std::string program = std::string(VPC_DISK_DIR) + "/murvan";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  Outcome outcome;
  const auto start = std::chrono::steady_clock::now();
  size_t sent = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 20) > 0) {
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      outcome.output.append(buffer, static_cast<size_t>(n));
      if (std::string(buffer, static_cast<size_t>(n)).find("\x1b[6n") != std::string::npos) {
        EXPECT_EQ(write(master, "\x1b[5;1R", 6), 6);
      }
    }
    if (sent < inputs.size() &&
        count_of(outcome.output, inputs[sent].after) >= inputs[sent].times && reads_keys(master)) {
      const std::string& in = inputs[sent++].bytes;
      EXPECT_EQ(write(master, in.data(), in.size()), static_cast<ssize_t>(in.size()));
    }
    // Far more than a busy machine needs: a hung program fails, not blocks.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
  return outcome;
}

class MurvanOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.write("run/.keep", ""));
    chmod(dir.file("run").c_str(), 0700);
  }
  vpc::testkit::TempDir dir;
};

TEST_F(MurvanOnPty, MouseMovesTheMenuBarAndClicks) {
  // Each highlight drawn shows the bar moved; motions are sent one step at a
  // time, since the pointer is sampled, not counted.
  const std::string bar = "\x1b[0;30;47m";
  const Outcome o = run_on_pty({"MENU", "\"a\"", "\"b\"", "\"c\""},
                               {{"\x1b[<35;20;10M", "\x1b[?1003h"},  // where the pointer is
                                {"\x1b[<35;20;11M", "\x1b[?1003h"},  // one row: no step
                                {"\x1b[<35;20;14M", "\x1b[?1003h"},  // four rows down: a step
                                {"\x1b[<35;20;18M", bar, 2},         // and another
                                {"\x1b[<35;20;12M", bar, 3},         // six up: a step up
                                {"\x1b[<0;20;12M\x1b[<0;20;12m", bar, 4}},  // a quick click
                               dir.file("run"));
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(count_of(o.output, bar), 4);
  // Reporting is switched on for the menu and off again before the end.
  const size_t on = o.output.find("\x1b[?1003h");
  ASSERT_NE(on, std::string::npos);
  EXPECT_NE(o.output.find("\x1b[?1003l", on), std::string::npos);
}

TEST_F(MurvanOnPty, KeysAndClicksEndAWait) {
  const struct {
    std::vector<std::string> args;
    std::vector<Input> inputs;
    int code;
  } cases[] = {
      {{"PAUSE"}, {{"\x1b[<2;5;5M\x1b[<2;5;5m", "\x1b[?1000h"}}, 0},
      {{"PAUSE"}, {{"\x1b[B", "\x1b[?1000h"}}, 0},
      {{"ASK", "\"Go\",", "\"xP\""}, {{"\x1b[B", "Go "}}, 2},  // down arrow answers as P
      {{"ASK", "\"Go\",", "\"ab\""}, {{"\x1b", "Go "}, {"b", "Go "}}, 2},  // a lone Esc
      {{"WINDASK", "\"Sure?\",", "\"yn\""}, {{"\x03", "Sure?"}}, 130},
      {{"SOUND", "440,", "1,R"}, {{"q", ""}}, 0},
      {{"SOUND", "440,", "30"}, {{"\x03", ""}}, 130},  // Ctrl-C during a long tone
  };
  for (const auto& c : cases) {
    const Outcome o = run_on_pty(c.args, c.inputs, dir.file("run"));
    EXPECT_EQ(o.code, c.code) << c.args[0];
  }
}

TEST_F(MurvanOnPty, WritesWhereTheTerminalSaysTheCursorIs) {
  const Outcome o = run_on_pty({"PRINT", "\"here\""}, {}, dir.file("run"));
  EXPECT_EQ(o.code, 0);
  // The terminal answered row 5, column 1: the text goes there in bright white.
  EXPECT_NE(o.output.find("\x1b[0;97;40mhere"), std::string::npos);
  EXPECT_NE(o.output.find("\x1b[6;1H"), std::string::npos);
}

}  // namespace
