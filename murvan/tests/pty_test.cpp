// The program on a pseudo-terminal served by the test: it answers the cursor
// query and plays the xterm mouse, which tmux cannot be made to send.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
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
  int signal = 0;              // the signal that ended the program, if one did
  bool cooked_at_end = false;  // the terminal in line mode once it ended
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
  int signal = 0;          // sent to the program instead of the bytes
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
  std::string locale = "C.UTF-8";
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
    setenv("LC_ALL", options.locale.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    unsetenv("VPC_MOUSE");
    const rlimit no_core{0, 0};  // SIGQUIT leaves no core file behind
    setrlimit(RLIMIT_CORE, &no_core);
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
      const Input& in = inputs[sent++];
      if (in.signal != 0)
        kill(pid, in.signal);
      else
        EXPECT_EQ(write(master, in.bytes.data(), in.bytes.size()),
                  static_cast<ssize_t>(in.bytes.size()));
    }
    // Far more than a busy machine needs: a hung program fails, not blocks.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120)) {
      kill(pid, SIGKILL);
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  outcome.cooked_at_end = !reads_keys(master);
  close(master);
  if (WIFEXITED(status)) outcome.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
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

TEST_F(MurvanOnPty, AClickOnAnItemChoosesItAndAPressAloneChoosesNothing) {
  // The terminal answers row 5: the items stand on rows 5 to 7 from column 38.
  const std::vector<std::string> menu = {"MENU", "\"First\"", "\"Second\"", "\"Third\""};
  const std::string on = "\x1b[?1003h";
  const struct {
    const char* what;
    std::vector<Input> inputs;
    int code;
  } cases[] = {
      {"a click on Third", {{"\x1b[<0;39;7M\x1b[<0;39;7m", on}}, 3},
      {"a right click on Second", {{"\x1b[<2;40;6M\x1b[<2;40;6m", on}}, 2},
      {"a click beside the items", {{"\x1b[<0;10;7M\x1b[<0;10;7m", on}}, 1},
      {"a press never released, then keys", {{"\x1b[<0;39;7M", on}, {"\x1b[B\r", on}}, 2},
      {"a drag, then Enter", {{"\x1b[<0;39;5M\x1b[<32;39;6M\x1b[<0;39;6m", on}, {"\r", on}}, 1},
  };
  for (const auto& c : cases) {
    const Outcome o = run_on_pty(menu, c.inputs, dir.file("run"));
    EXPECT_EQ(o.code, c.code) << c.what;
  }
}

TEST_F(MurvanOnPty, KeysKeptByAnEarlierCallAnswerTheNextQuestion) {
  // Where the kernel refuses to give typed-ahead keys back, a call keeps them
  // in the terminal's .keys file; the next call that reads keys takes them,
  // if they were kept in this session of the terminal.
  const struct {
    const char* session;  // the session the file names
    std::vector<Input> inputs;
    const char* shown;
  } cases[] = {
      {"$(ps -o sid= -p $$ | tr -d ' ')", {}, "ask=1 taken"},
      {"1", {{"n", "Go"}}, "ask=2 taken"},  // another login's: dropped
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.session);
    PtyOptions options;
    options.shell = std::string(
                        "set -- $(stat -L -c '%t %T' \"$(tty)\"); mkdir -m 700 -p "
                        "\"$XDG_RUNTIME_DIR/murvan\"; keys=\"$XDG_RUNTIME_DIR/murvan/tty-"
                        "$((0x$1))-$((0x$2)).keys\"; printf '%s\\ny' \"") +
                    c.session +
                    "\" > \"$keys\"; $M ASK '\"Go\"', '\"yn\"'; a=$?; "
                    "[ -e \"$keys\" ] && k=kept || k=taken; echo \"ask=$a $k\"";
    const Outcome o = run_on_pty({}, c.inputs, dir.file("run"), options);
    EXPECT_NE(o.output.find(c.shown), std::string::npos) << testing::PrintToString(o.output);
  }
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
      {{"SOUND", "440,", "1,R"}, {{"q", ""}}, 0},
      {{"MENU", "\"a\"", "\"b\""}, {{"\x1b[B\n", "b"}}, 2},  // a line end is Enter
  };
  for (const auto& c : cases) {
    const Outcome o = run_on_pty(c.args, c.inputs, dir.file("run"));
    EXPECT_EQ(o.code, c.code) << c.args[0];
  }
}

TEST_F(MurvanOnPty, CtrlCAndSignalsEndTheCallByTheirSignalWithTheTerminalBack) {
  // Ctrl-C typed in raw mode is a byte: murvan sends the SIGINT the terminal
  // would have sent, to its foreground group (here the program alone), and
  // dies of it; signals sent to it end it by themselves. Either way after the
  // terminal is cooked again and the window gone.
  const std::vector<std::string> windask = {"WINDASK", "\"Sure?\",", "\"yn\""};
  const struct {
    std::vector<std::string> args;
    Input input;
    int signal;
  } cases[] = {
      {windask, {"\x03", "Sure?"}, SIGINT},
      {{"SOUND", "440,", "30"}, {"\x03", ""}, SIGINT},  // during a long tone
      {{"MENU", "\"a\"", "\"b\""}, {"\x03", "b"}, SIGINT},
      {windask, {"", "Sure?", 1, true, SIGTERM}, SIGTERM},
      {windask, {"", "Sure?", 1, true, SIGHUP}, SIGHUP},
      {windask, {"", "Sure?", 1, true, SIGQUIT}, SIGQUIT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + std::to_string(c.signal));
    const Outcome o = run_on_pty(c.args, {c.input}, dir.file("run"));
    EXPECT_EQ(o.code, -1);
    EXPECT_EQ(o.signal, c.signal);
    EXPECT_TRUE(o.cooked_at_end);
    if (c.args[0] == "WINDASK") {
      EXPECT_NE(o.output.find("\x1b[?1049l"), std::string::npos)
          << testing::PrintToString(o.output);
    }
  }
}

TEST_F(MurvanOnPty, WritesWhereTheTerminalSaysTheCursorIs) {
  const Outcome o = run_on_pty({"PRINT", "\"here\""}, {}, dir.file("run"));
  EXPECT_EQ(o.code, 0);
  // The terminal answered row 5, column 1: the text goes there in bright white.
  EXPECT_NE(o.output.find("\x1b[0;97;40mhere"), std::string::npos);
  EXPECT_NE(o.output.find("\x1b[6;1H"), std::string::npos);
}

TEST_F(MurvanOnPty, WhenNoKeyCanComeAQuestionHasNoAnswer) {
  // Standard input at its end, or endless zero bytes that never make a key:
  // a question ends with the program's no-answer code 0, never with a choice
  // nobody made, and says why on stderr (here the terminal too).
  const struct {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"MENU", "\"a\"", "\"b\""}, 0},
      {{"WINDMENU", "\"a\"", "\"b\""}, 0},
      {{"ASK", "\"Go\",", "\"yn\""}, 0},
      {{"WINDASK", "\"Go\",", "\"yn\""}, 0},
      {{"PAUSE"}, 0},
  };
  for (const char* input : {"/dev/zero", "/dev/null"}) {
    PtyOptions options;
    options.stdin_path = input;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.args[0] + " < " + input);
      const Outcome o = run_on_pty(c.args, {}, dir.file("run"), options);
      EXPECT_EQ(o.code, c.code);
      EXPECT_EQ(o.output.find("no answer") != std::string::npos, c.args[0] != "PAUSE")
          << testing::PrintToString(o.output);
    }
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
    const Outcome o =
        run_on_pty({"WINDASK", "\"Go\",", "\"yn\""}, {{"y", "Go"}}, dir.file("run"), options);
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
      {"dumb",
       "$M ASK '\"Go\",' '\"yn\"'; echo \"code=$?\"; stty -a | grep -o -- '-icanon'; true",
       {{"n", "Go"}},
       "code=2",
       false},
      {"dumb",
       "$M WINDASK '\"Sure?\",' '\"yn\"'; echo \"code=$?\"",
       {{"y", "Sure?"}},
       "code=1",
       false},
      {"dumb",
       "trap 'echo trapped' INT; $M WINDASK '\"Sure?\",' '\"yn\"'; echo \"code=$?\"; "
       "stty -a | grep -o -- '-icanon'; true",
       {{"\x03", "Sure?"}},
       "trapped\r\ncode=130",
       false},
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

TEST_F(MurvanOnPty, TheLocaleTheTerminalAndTheMenuCapAreRespected) {
  // Outside UTF-8 the locale's characters (ASCII for C); on dumb a '>' marks
  // the item the bar is on; an eleventh item is named on stderr.
  std::string eleven;
  for (char item = 'A'; item <= 'K'; ++item) eleven += std::string(" '\"") + item + "\"'";
  const struct {
    const char* term;
    const char* locale;
    std::string shell;
    std::vector<Input> inputs;
    std::vector<std::string> shown;
  } cases[] = {
      {"xterm", "C", "$M FRAME '\"ab\"'", {}, {"+====+", "| ab |"}},
      {"xterm", "C.UTF-8", "$M FRAME '\"ab\"'", {}, {"\xE2\x95\x94\xE2\x95\x90"}},
      {"dumb",
       "C.UTF-8",
       "$M MENU '\"Apple\"' '\"Banana\"'; echo \"menu=$?\"",
       {{"\x1b[B", ">Apple"}, {"\r", ">Banana"}},
       {">Apple", " Banana", ">Banana", "menu=2"}},
      {"xterm",
       "C.UTF-8",
       "$M MENU" + eleven + "; echo \"menu=$?\"",
       {{"\r", "J"}},
       {"not shown: \"K\"\r\n", "menu=1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.term) + " " + c.locale + ": " + c.shell);
    PtyOptions options;
    options.term = c.term;
    options.locale = c.locale;
    options.shell = c.shell;
    const Outcome o = run_on_pty({}, c.inputs, dir.file("run"), options);
    EXPECT_EQ(o.code, 0);
    for (const std::string& text : c.shown)
      EXPECT_NE(o.output.find(text), std::string::npos) << text << testing::PrintToString(o.output);
    if (std::string(c.locale) == "C") {
      EXPECT_EQ(std::count_if(o.output.begin(), o.output.end(), [](char ch) { return ch & 0x80; }),
                0)
          << testing::PrintToString(o.output);
    }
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
  // commands write lines without escape codes; a question with no input
  // left has no answer, and keys piped as a terminal sends them are keys.
  const std::string program = std::string(VPC_DISK_DIR) + "/murvan";
  ASSERT_TRUE(dir.write("cron.sh", R"SH(M="$1"
"$M" PRINT '"hi"' > print.txt
"$M" CENTER '"mid"' > center.txt
"$M" MENU '"a"' '"b"' > menu.txt 2> /dev/null; echo $? > menu_code.txt
"$M" 'ASK "Delete all?", "yn"' > ask.txt 2> ask_err.txt; echo $? > ask_code.txt
for keys in '\033[B\r' '\033OB\n' '\0P\r' 'b\n'; do
  printf "$keys" | "$M" MENU '"a"' '"b"' '"c"' > /dev/null; echo $? >> piped_codes.txt
done
printf 'x\033[Bn' | "$M" ASK '"Go"', '"yPn"' > /dev/null; echo $? >> piped_codes.txt
)SH"));
  const std::string command = "cd '" + dir.path() + "' && XDG_RUNTIME_DIR='" + dir.file("run") +
                              "' setsid -w sh cron.sh '" + program + "' < /dev/null";
  ASSERT_EQ(vpc::testkit::shell(command).exit_code, 0);
  EXPECT_EQ(dir.read("print.txt"), "hi\n");
  // Centred on 80 columns: column (80 - 3) / 2 = 38.
  EXPECT_EQ(dir.read("center.txt"), std::string(37, ' ') + "mid\n");
  EXPECT_EQ(dir.read("menu_code.txt"), "0\n");
  EXPECT_EQ(dir.read("menu.txt").find('\x1b'), std::string::npos) << dir.read("menu.txt");
  EXPECT_EQ(dir.read("ask_code.txt"), "0\n");
  EXPECT_NE(dir.read("ask_err.txt").find("no answer"), std::string::npos)
      << dir.read("ask_err.txt");
  EXPECT_EQ(dir.read("piped_codes.txt"), "2\n2\n2\n2\n2\n");
}

}  // namespace
