// The program on a pseudo-terminal served by the test: it answers the cursor
// query and plays the xterm mouse, which tmux cannot be made to send.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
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
  bool to_program = true;  // false: for the shell after it, which reads lines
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

// How the terminal and the program's standard files are set up.
struct PtyOptions {
  std::string term = "xterm";
  bool answers_cursor_query = true;
  // Standard input from this file instead of the terminal.
  std::string stdin_path;
  // Run through sh -c with this command instead ("$M" is the program).
  std::string shell;
  std::string cwd;
};

Outcome run_on_pty(const std::vector<std::string>& args, const std::vector<Input>& inputs,
                   const std::string& runtime, const PtyOptions& options = {}) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid == 0) {
    setenv("TERM", options.term.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("VPC_MOUSE");
    const std::string program = std::string(VPC_DISK_DIR) + "/murvan";
    if (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0) _exit(126);
    if (!options.stdin_path.empty()) {
      const int fd = open(options.stdin_path.c_str(), O_RDONLY);
      if (fd < 0 || dup2(fd, STDIN_FILENO) < 0) _exit(126);
      close(fd);
    }
    if (!options.shell.empty()) {
      setenv("M", program.c_str(), 1);
      execl("/bin/sh", "sh", "-c", options.shell.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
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
      if (options.answers_cursor_query &&
          std::string(buffer, static_cast<size_t>(n)).find("\x1b[6n") != std::string::npos) {
        EXPECT_EQ(write(master, "\x1b[5;1R", 6), 6);
      }
    }
    if (sent < inputs.size() &&
        count_of(outcome.output, inputs[sent].after) >= inputs[sent].times &&
        (!inputs[sent].to_program || reads_keys(master))) {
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

TEST_F(MurvanOnPty, AStreamWithoutKeysEndsLikeTheEndOfInput) {
  // Standard input of endless zero bytes: no key ever comes, so each waiting
  // command answers as at the end of its input instead of waiting forever.
  PtyOptions zeros;
  zeros.stdin_path = "/dev/zero";
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"MENU", "\"a\"", "\"b\""}, 1},
      {{"WINDMENU", "\"a\"", "\"b\""}, 1},
      {{"ASK", "\"Go\",", "\"yn\""}, 1},
      {{"WINDASK", "\"Go\",", "\"yn\""}, 1},
      {{"PAUSE"}, 0},
  };
  for (const auto& c : cases) {
    const Outcome o = run_on_pty(c.args, {}, dir.file("run"), zeros);
    EXPECT_EQ(o.code, c.code) << c.args[0];
  }
}

TEST_F(MurvanOnPty, ATerminalThatNeverAnswersIsAskedOncePerSession) {
  PtyOptions silent;
  silent.answers_cursor_query = false;
  silent.shell = "$M 'PRINT \"a\"'; $M 'PRINT \"b\"'; $M 'PRINT \"c\"'";
  const Outcome o = run_on_pty({}, {}, dir.file("run"), silent);
  EXPECT_EQ(o.code, 0);
  EXPECT_EQ(count_of(o.output, "\x1b[6n"), 1) << testing::PrintToString(o.output);
  EXPECT_NE(o.output.find("c"), std::string::npos);
}

TEST_F(MurvanOnPty, ATerminalThatAnsweredIsAskedUnderTheSameTermOnly) {
  // Once the terminal has answered in a session, later calls under the same
  // TERM ask before reading terminfo; one under another TERM decides by its
  // own terminfo, and dumb gets no escape sequence at all.
  PtyOptions options;
  options.shell =
      "$M 'PRINT \"a\"'; echo M2; TERM=dumb $M 'PRINT \"b\"'; echo M3; $M 'PRINT \"c\"'; "
      "echo M4; TERM=vt100 $M 'PRINT \"d\"'";
  const Outcome o = run_on_pty({}, {}, dir.file("run"), options);
  EXPECT_EQ(o.code, 0);
  const size_t m2 = o.output.find("M2"), m3 = o.output.find("M3"), m4 = o.output.find("M4");
  ASSERT_TRUE(m2 != std::string::npos && m3 > m2 && m4 > m3) << testing::PrintToString(o.output);
  const std::string dumb = o.output.substr(m2, m3 - m2);
  const std::string again = o.output.substr(m3, m4 - m3);
  const std::string vt100 = o.output.substr(m4);
  EXPECT_EQ(dumb.find('\x1b'), std::string::npos) << testing::PrintToString(dumb);
  EXPECT_NE(dumb.find("b\r\n"), std::string::npos) << testing::PrintToString(dumb);
  for (const std::string& call : {again, vt100}) {
    EXPECT_EQ(count_of(call, "\x1b[6n"), 1) << testing::PrintToString(call);
    // Where the terminal said (row 5), the line ended on row 6.
    EXPECT_NE(call.find("\x1b[6;1H"), std::string::npos) << testing::PrintToString(call);
  }
  EXPECT_NE(again.find("\x1b[0;97;40mc"), std::string::npos) << testing::PrintToString(again);
  EXPECT_NE(vt100.find('d'), std::string::npos) << testing::PrintToString(vt100);
  EXPECT_EQ(count_of(o.output, "\x1b[6n"), 3);
}

TEST_F(MurvanOnPty, ACallThatPlacesTheCursorAsksOnlyWhenTheShadowHasCellsToKeep) {
  // LOCATE does not need the terminal's cursor; the query is still made when
  // the shadow knows cells that others may have written over since.
  const struct {
    const char* shell;
    int queries;
    const char* move;  // the cursor's last move, as before
  } cases[] = {
      {"$M 'LOCATE 3, 7'", 0, "\x1b[3;7H"},
      {"$M 'LOCATE 3, 7'; $M 'LOCATE 12'", 0, "\x1b[12;1H"},
      {"$M 'LOCATE 40, 99'", 0, "\x1b[25;80H"},
      {"$M 'PRINT \"a\"'; $M 'LOCATE 3, 7'", 2, "\x1b[3;7H"},
      {"$M 'LOCATE 3, 7'; $M 'PRINT \"a\"'", 1, "\x1b[6;1H"},
  };
  for (const auto& c : cases) {
    vpc::testkit::TempDir runtime;
    ASSERT_TRUE(runtime.write("run/.keep", ""));
    chmod(runtime.file("run").c_str(), 0700);
    PtyOptions options;
    options.shell = c.shell;
    const Outcome o = run_on_pty({}, {}, runtime.file("run"), options);
    EXPECT_EQ(o.code, 0) << c.shell;
    EXPECT_EQ(count_of(o.output, "\x1b[6n"), c.queries) << c.shell;
    const size_t last_move = o.output.rfind(c.move);
    ASSERT_NE(last_move, std::string::npos) << c.shell << testing::PrintToString(o.output);
    // Nothing but the cursor's look follows the last move.
    EXPECT_EQ(o.output.find('H', last_move + std::string(c.move).size()), std::string::npos)
        << c.shell << testing::PrintToString(o.output);
  }
}

TEST_F(MurvanOnPty, TerminalsWithoutTheAbilitiesAreNotAskedForThem) {
  // By terminfo: dumb has no cursor report and no alternate screen, vt100
  // reports the cursor but has no alternate screen.
  const struct {
    const char* term;
    int queries;
    bool alternate_screen;
  } cases[] = {{"dumb", 0, false}, {"vt100", 1, false}, {"xterm", 1, true}};
  for (const auto& c : cases) {
    PtyOptions options;
    options.term = c.term;
    const Outcome o = run_on_pty({"WINDASK", "\"Go\",", "\"yn\""}, {{"y", "Go"}}, dir.file("run"),
                                 options);
    EXPECT_EQ(o.code, 1) << c.term;
    EXPECT_EQ(count_of(o.output, "\x1b[6n"), c.queries) << c.term;
    EXPECT_EQ(o.output.find("\x1b[?1049h") != std::string::npos, c.alternate_screen) << c.term;
  }
}

TEST_F(MurvanOnPty, ATerminalWithoutCursorMovesGetsPlainText) {
  // dumb has no cursor addressing and no colours: lines of text, no escape
  // sequence, a question seen before it is answered and the terminal left
  // as it was; vt100 moves the cursor but has no colours.
  const struct {
    const char* term;
    std::string shell;
    std::vector<Input> inputs;
    std::string shown;
    bool escapes;
  } cases[] = {
      {"dumb", "$M 'PRINT \"x\", RED'", {}, "x\r\n", false},
      {"dumb", "$M 'PRINT \"x\", RED' | cat", {}, "x\r\n", false},
      {"dumb", "$M ASK '\"Go\",' '\"yn\"'; echo \"code=$?\"; stty -a | grep -o -- '-icanon'; true",
       {{"n", "Go"}}, "code=2", false},
      {"dumb", "$M WINDASK '\"Sure?\",' '\"yn\"'; echo \"code=$?\"", {{"y", "Sure?"}},
       "code=1", false},
      {"dumb",
       "$M WINDASK '\"Sure?\",' '\"yn\"'; echo \"code=$?\"; stty -a | grep -o -- '-icanon'; true",
       {{"\x03", "Sure?"}}, "code=130", false},
      {"vt100", "$M 'PRINT \"x\", RED'", {}, "x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + ": " + c.shell);
    PtyOptions options;
    options.term = c.term;
    options.shell = c.shell;
    const Outcome o = run_on_pty({}, c.inputs, dir.file("run"), options);
    EXPECT_EQ(o.code, 0);
    EXPECT_NE(o.output.find(c.shown), std::string::npos) << testing::PrintToString(o.output);
    EXPECT_EQ(o.output.find('\x1b') != std::string::npos, c.escapes)
        << testing::PrintToString(o.output);
    // No colour on either.
    EXPECT_EQ(o.output.find("\x1b[0;"), std::string::npos) << testing::PrintToString(o.output);
    EXPECT_EQ(o.output.find("-icanon"), std::string::npos) << "left in raw mode";
  }
}

TEST_F(MurvanOnPty, AClosedStandardInputLeavesNoReplyForTheShell) {
  // The reply to the cursor query must be read, not left for the next reader.
  PtyOptions closed;
  closed.shell = "$M 'PRINT \"x\"' <&-; echo \"code=$?\"; IFS= read -r rest; echo \"left=[$rest]\"";
  const Outcome o = run_on_pty({}, {{"\r", "code=", 1, false}}, dir.file("run"), closed);
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.output.find("code=0"), std::string::npos) << testing::PrintToString(o.output);
  EXPECT_NE(o.output.find("left=[]"), std::string::npos) << testing::PrintToString(o.output);
}

TEST_F(MurvanOnPty, OutputNotATerminalDrawsOnTheTerminal) {
  // As in x=$(murvan MENU ...): the menu is seen and answered on the
  // terminal, the file or pipe gets nothing.
  PtyOptions redirected;
  redirected.shell =
      "$M 'PRINT \"hi\"' > out.txt; x=$($M MENU '\"a\"' '\"b\"'); echo \"menu=$? [$x]\"";
  redirected.cwd = dir.path();
  const Outcome o = run_on_pty({}, {{"\x1b[B\r", "b"}}, dir.file("run"), redirected);
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.output.find("hi"), std::string::npos);
  EXPECT_NE(o.output.find("menu=2 []"), std::string::npos) << testing::PrintToString(o.output);
  EXPECT_TRUE(dir.exists("out.txt"));
  EXPECT_EQ(dir.read("out.txt"), "");
  // The shadow is the terminal's own, not one for every /dev/tty (5, 0).
  EXPECT_FALSE(dir.exists("run/murvan/tty-5-0"));
}

TEST_F(MurvanOnPty, WhileAWindowWaitsTheCursorStandsWhereTheModelSaysAndCtrlZRedraws) {
  // The terminal says the cursor is at row 5, column 1; the window is drawn,
  // then the cursor goes back there before the wait. Ctrl-Z leaves the
  // alternate screen and the raw mode; going on, both come back with the
  // window drawn again. (In this test's process group a stop is discarded.)
  const std::string corner = "\xE2\x95\x9D";  // the frame's lower right
  const Outcome o = run_on_pty({"WINDASK", "\"Sure?\",", "\"yn\""},
                               {{"\x1a", corner}, {"n", "\x1b[?1049h", 2}}, dir.file("run"));
  EXPECT_EQ(o.code, 2);
  const size_t drawn = o.output.find(corner);
  ASSERT_NE(drawn, std::string::npos);
  const size_t parked = o.output.find("\x1b[5;1H", drawn);
  const size_t left = o.output.find("\x1b[?1049l", drawn);
  EXPECT_NE(parked, std::string::npos);
  EXPECT_LT(parked, left);
  // Redrawn after the stop: the corner again after the second switch.
  const size_t back = o.output.find("\x1b[?1049h", left);
  ASSERT_NE(back, std::string::npos);
  EXPECT_NE(o.output.find(corner, back), std::string::npos);
}

TEST_F(MurvanOnPty, WithNoTerminalAtAllTextComesAsPlainLines) {
  // A new session without a controlling terminal, as under cron: text
  // commands write lines without escape codes, a menu answers its default.
  const std::string program = std::string(VPC_DISK_DIR) + "/murvan";
  const std::string command = "cd '" + dir.path() + "' && XDG_RUNTIME_DIR='" + dir.file("run") +
                              "' setsid -w sh -c '\"$0\" PRINT \\\"hi\\\" > print.txt; "
                              "\"$0\" CENTER \\\"mid\\\" > center.txt; "
                              "\"$0\" MENU \\\"a\\\" \\\"b\\\" > menu.txt; echo $? > menu_code.txt' '" +
                              program + "' < /dev/null";
  ASSERT_EQ(vpc::testkit::shell(command).exit_code, 0);
  EXPECT_EQ(dir.read("print.txt"), "hi\n");
  // Centred on 80 columns: column (80 - 3) / 2 = 38.
  EXPECT_EQ(dir.read("center.txt"), std::string(37, ' ') + "mid\n");
  EXPECT_EQ(dir.read("menu_code.txt"), "1\n");
  EXPECT_EQ(dir.read("menu.txt").find('\x1b'), std::string::npos) << dir.read("menu.txt");
}

}  // namespace
