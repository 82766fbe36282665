// The real program in a real terminal: a shell script calls murvan several
// times inside a private tmux server; the pane's text, colours and the exit
// codes are compared with what a user must see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vpc/testkit.h"

namespace {

std::string run(const std::string& command) {
  return vpc::testkit::shell(command).out;
}

using vpc::testkit::eventually;
using vpc::testkit::read_file;

class TmuxSession {
 public:
  // The server's socket lives in the test's scratch folder and goes with it.
  TmuxSession(const std::string& socket_path, const std::string& script_path) {
    unsetenv("TMUX");
    tmux_ = "tmux -S " + socket_path + " -f /dev/null";
    run(tmux_ + " new-session -d -s e2e -x 80 -y 25 'bash " + script_path + "' 2>&1");
  }
  ~TmuxSession() { run(tmux_ + " kill-server 2>/dev/null"); }

  std::string capture(bool colours = false) {
    return run(tmux_ + " capture-pane -p " + (colours ? "-e " : "") + "-t e2e");
  }
  void keys(const std::string& keys) { run(tmux_ + " send-keys -t e2e " + keys); }
  void resize(int columns, int rows) {
    run(tmux_ + " resize-window -t e2e -x " + std::to_string(columns) + " -y " +
        std::to_string(rows));
  }
  // Waits until done() holds.
  template <typename Done>
  bool wait_until(Done done) {
    return eventually(done);
  }
  // Waits until the pane shows the text.
  bool wait_for(const std::string& text) {
    return eventually([&] { return capture().find(text) != std::string::npos; });
  }
  // Waits until the pane shows the text and murvan reads keys: it puts the
  // terminal in raw mode then. Keys sent before would be echoed, and Ctrl-C
  // would be a signal.
  bool wait_for_keys(const std::string& text) {
    if (!wait_for(text)) return false;
    std::string tty = run(tmux_ + " display-message -p -t e2e '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    return eventually([&] {
      const int fd = open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
      if (fd < 0) return false;
      termios t{};
      const bool raw = tcgetattr(fd, &t) == 0 && (t.c_lflag & ICANON) == 0;
      close(fd);
      return raw;
    });
  }

 private:
  std::string tmux_;
};

bool wait_for_file_text(const std::string& path, const std::string& text) {
  return eventually([&] { return read_file(path).find(text) != std::string::npos; });
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  std::string line;
  while (std::getline(s, line)) lines.push_back(line);
  return lines;
}

class MurvanInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(dir.write("runtime/.keep", ""));
    run("chmod 700 " + dir.file("runtime"));
  }
  // The script runs with its own runtime folder, so the shadow is private.
  std::string script(const std::string& body) {
    const std::string path = dir.file("script.sh");
    dir.write("script.sh", "export XDG_RUNTIME_DIR=" + dir.file("runtime") +
                               "\nM=" + std::string(VPC_DISK_DIR) + "/murvan\ncd " + dir.path() +
                               "\n" + body + "\necho finished >> codes\nexec sleep 600\n");
    return path;
  }
  vpc::testkit::TempDir dir;
};

TEST_F(MurvanInTmux, ScriptBuildsAScreenAndReadsAnswers) {
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(clear
$M LOCATE 3, 5
$M PRINT '"Hello, world"', RED
echo "echoed by the shell"
$M BOX 10, 6, 30, 9, YELLOW, DARK BLUE
$M CENTER '"centred text"', GREEN
$M FRAME '"Framed"'
$M ASK '"Continue"', '"yn"'; echo "ask=$?" >> codes
$M MENU '"Apple"' '"Banana"' '"Cherry"'; echo "menu=$?" >> codes
$M WINDMENU '"One"' '"Two"' '"Three"'; echo "windmenu=$?" >> codes
$M WINDASK '"Sure?"', '"yn"'; echo "windask=$?" >> codes
$M FOO; echo "foo=$?" >> codes
$M PRINT '"x"', MAUVE; echo "mauve=$?" >> codes)SH"));

  ASSERT_TRUE(tmux.wait_for_keys("Continue"));
  tmux.keys("x");
  tmux.keys("n");
  ASSERT_TRUE(tmux.wait_for_keys("Cherry"));
  // The first item is highlighted black on light grey.
  EXPECT_NE(tmux.capture(true).find("\x1b[30m\x1b[47mApple"), std::string::npos);
  tmux.keys("Down Down Enter");
  ASSERT_TRUE(tmux.wait_for_keys("Three"));
  // While the window is up, the screen behind it is the one murvan drew.
  const std::vector<std::string> popup = lines_of(tmux.capture());
  ASSERT_GE(popup.size(), 14u);
  EXPECT_NE(popup[5].find("╔══════════════════╗"), std::string::npos);
  EXPECT_NE(popup[10].find("╔═══════╗"), std::string::npos);
  EXPECT_NE(popup[11].find("║ One   ║"), std::string::npos);
  tmux.keys("Up Enter");
  ASSERT_TRUE(tmux.wait_for_keys("Sure?"));
  tmux.keys("y");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished"));

  EXPECT_EQ(read_file(dir.file("codes")),
            "ask=2\nmenu=3\nwindmenu=3\nwindask=1\nfoo=0\nmauve=0\nfinished\n");
  const std::string screen = tmux.capture();
  const std::vector<std::string> expected = {
      "",
      "",
      "    Hello, world",
      "echoed by the shell",
      "",
      "         ╔══════════════════╗",
      "         ║                  ║",
      "         ║                  ║",
      "         ╚══════════════════╝",
      "                                 centred text",
      "                                  ╔════════╗",
      "                                  ║ Framed ║",
      "                                  ╚════════╝",
      "                                  Continue N",
      "                                    Apple",
      "                                    Banana",
      "                                    Cherry",
      "",
      "Undefined command.",
      "Undefined color.",
  };
  const std::vector<std::string> shown = lines_of(screen);
  ASSERT_GE(shown.size(), expected.size()) << screen;
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string line = shown[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, expected[i]) << "row " << i + 1 << "\n" << screen;
  }
  for (size_t i = expected.size(); i < shown.size(); ++i)
    EXPECT_EQ(shown[i].find_first_not_of(' '), std::string::npos) << "row " << i + 1;

  const std::string coloured = tmux.capture(true);
  EXPECT_NE(coloured.find("\x1b[91m\x1b[40mHello, world"), std::string::npos);
  EXPECT_NE(coloured.find("\x1b[93m\x1b[44m╔"), std::string::npos);  // yellow on blue box
  EXPECT_NE(coloured.find("\x1b[30m\x1b[47mCherry"), std::string::npos);
}

TEST_F(MurvanInTmux, RedirectedInputCtrlCAndTheTerminalLeftAsFound) {
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(before=$(stty -g)
echo n | $M ASK '"Piped"', '"yn"' > /dev/null; echo "piped=$?" >> codes
$M PAUSE < /dev/null; echo "pause_null=$?" >> codes
$M MENU '"a"' '"b"' < /dev/null > /dev/null; echo "menu_null=$?" >> codes
t0=$(date +%s%N); $M SOUND 440, .2, 30, .3; t1=$(date +%s%N)
echo "sound=$? long_enough=$(( (t1 - t0) / 1000000 >= 550 ))" >> codes
echo repeating
$M SOUND 440, .3,R; echo "repeat=$?" >> codes
$M ASK '"Press Ctrl-C"', '"q"'; echo "ask_ctrl_c=$?" >> codes
$M WINDASK '"Stop?"', '"yn"'; echo "windask_ctrl_c=$?" >> codes
[ "$before" = "$(stty -g)" ] && echo "stty=same" >> codes)SH"));
  ASSERT_TRUE(tmux.wait_for_keys("repeating"));  // the repeating sound waits for a key
  tmux.keys("q");
  ASSERT_TRUE(tmux.wait_for_keys("Press Ctrl-C"));
  tmux.keys("C-c");
  ASSERT_TRUE(tmux.wait_for_keys("Stop?"));
  tmux.keys("C-c");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished"));
  EXPECT_EQ(read_file(dir.file("codes")),
            "piped=2\npause_null=0\nmenu_null=1\nsound=0 long_enough=1\nrepeat=0\n"
            "ask_ctrl_c=130\nwindask_ctrl_c=130\n"
            "stty=same\nfinished\n");
  // The window went with the alternate screen, and sound libraries said nothing.
  const std::string screen = tmux.capture();
  EXPECT_EQ(screen.find("Stop?"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("ALSA"), std::string::npos) << screen;
}

TEST_F(MurvanInTmux, AKeyTypedDuringOtherCallsWaitsForTheNextQuestion) {
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(echo ready
while [ ! -e go ]; do sleep 0.05; done
$M 'PRINT "a"'
$M LOCATE 5
$M ASK '"Again"', '"yn"'; echo "ask=$?" >> codes)SH"));
  ASSERT_TRUE(tmux.wait_for("ready"));
  tmux.keys("n");
  // The terminal echoes it: the key waits in its input before the calls run.
  ASSERT_TRUE(tmux.wait_for("ready\nn"));
  ASSERT_TRUE(dir.write("go", ""));
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished")) << tmux.capture();
  EXPECT_EQ(read_file(dir.file("codes")), "ask=2\nfinished\n");
}

TEST_F(MurvanInTmux, WithoutAnAlternateScreenAWindowGivesBackWhatItKnows) {
  // vt100 has no alternate screen: the window is drawn over the text, and on
  // closing, the cells murvan wrote come back; the shell's are not blanked.
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(export TERM=vt100
clear
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do echo "shell text $i shell text $i shell text $i shell"; done
$M LOCATE 13, 30
$M PRINT '"murvan wrote this"';
$M WINDASK '"Sure?"', '"yn"'; echo "windask=$?" >> codes)SH"));
  ASSERT_TRUE(tmux.wait_for("Sure?"));
  tmux.keys("y");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished")) << tmux.capture();
  EXPECT_EQ(read_file(dir.file("codes")), "windask=1\nfinished\n");
  const std::vector<std::string> shown = lines_of(tmux.capture());
  ASSERT_GE(shown.size(), 14u);
  EXPECT_EQ(shown[12].substr(29, 17), "murvan wrote this") << shown[12];
  EXPECT_EQ(shown[11].substr(0, 20), "shell text 12 shell ") << shown[11];
  EXPECT_EQ(shown[11].find("         "), std::string::npos) << "blanked: " << shown[11];
  EXPECT_EQ(shown[13].find("         "), std::string::npos) << "blanked: " << shown[13];
}

TEST_F(MurvanInTmux, CtrlZStopsTheMenuAndFgBringsItBack) {
  // An interactive shell with job control, as a user has.
  TmuxSession tmux(dir.file("tmux.sock"),
                   script("export M; PS1='ready> ' exec bash --norc --noprofile -i"));
  ASSERT_TRUE(tmux.wait_for("ready>"));
  tmux.keys("'( $M WINDMENU \"\\\"One\\\"\" \"\\\"Two\\\"\"; echo windmenu=$? >> codes )' Enter");
  ASSERT_TRUE(tmux.wait_for("╔"));
  tmux.keys("C-z");
  ASSERT_TRUE(tmux.wait_for("Stopped")) << tmux.capture();
  // Stopped: the shell's screen, cooked, with the window gone.
  EXPECT_EQ(tmux.capture().find("╔"), std::string::npos) << tmux.capture();
  tmux.keys("fg Enter");
  ASSERT_TRUE(tmux.wait_for("╔")) << tmux.capture();
  tmux.keys("Down Enter");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "windmenu=")) << tmux.capture();
  EXPECT_EQ(read_file(dir.file("codes")), "windmenu=2\n");
}

TEST_F(MurvanInTmux, AResizeDuringAMenuLaysTheWindowOutAgain) {
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(clear
$M WINDMENU '"One"' '"Two"'; echo "windmenu=$?" >> codes)SH"));
  // 80 x 25: the frame's corner at column (80 - 3) / 2 = 38, row (25 - 2) / 2 = 11.
  auto corner_at = [&](size_t row, size_t column) {
    const std::vector<std::string> shown = lines_of(tmux.capture());
    return shown.size() > row && shown[row].find("╔") == column;
  };
  ASSERT_TRUE(tmux.wait_until([&] { return corner_at(10, 37); })) << tmux.capture();
  tmux.resize(100, 31);
  // 100 x 31: column (100 - 3) / 2 = 48, row (31 - 2) / 2 = 14.
  ASSERT_TRUE(tmux.wait_until([&] { return corner_at(13, 47); })) << tmux.capture();
  tmux.keys("Down Enter");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished")) << tmux.capture();
  EXPECT_EQ(read_file(dir.file("codes")), "windmenu=2\nfinished\n");
}

TEST_F(MurvanInTmux, BehindAWindowStandsWhatMurvanDrewAndNotWhatTheShellWrote) {
  // Calls in one session, the shell writing between them: where the terminal
  // says its cursor is decides which cells the shadow still knows. A pop-up
  // window's alternate screen shows those, blank where the shell wrote;
  // closing it gives back the real screen.
  TmuxSession tmux(dir.file("tmux.sock"), script(R"SH(clear
$M LOCATE 2, 1
$M PRINT '"first line"'
echo "echo one"
$M PRINT '"second line"'
printf "partial"
$M PRINT '"third"'
$M PRINT '"fourth"', YELLOW
$M WINDMENU '"Alpha"' '"Beta"'; echo "windmenu=$?" >> codes)SH"));
  ASSERT_TRUE(tmux.wait_for_keys("Beta"));
  const std::vector<std::string> behind = lines_of(tmux.capture());
  ASSERT_GE(behind.size(), 7u);
  const std::vector<std::string> expected_behind = {"", "first line", "", "second line",
                                                    "       third", "fourth"};
  for (size_t i = 0; i < expected_behind.size(); ++i) {
    std::string line = behind[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, expected_behind[i]) << "row " << i + 1;
  }
  tmux.keys("Enter");
  ASSERT_TRUE(wait_for_file_text(dir.file("codes"), "finished")) << tmux.capture();
  EXPECT_EQ(read_file(dir.file("codes")), "windmenu=1\nfinished\n");
  const std::vector<std::string> shown = lines_of(tmux.capture());
  const std::vector<std::string> expected = {"", "first line", "echo one", "second line",
                                             "partialthird", "fourth"};
  ASSERT_GE(shown.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    std::string line = shown[i];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    EXPECT_EQ(line, expected[i]) << "row " << i + 1;
  }
  EXPECT_EQ(tmux.capture().find("Alpha"), std::string::npos);
  EXPECT_NE(tmux.capture(true).find("\x1b[93mfourth"), std::string::npos)
      << testing::PrintToString(tmux.capture(true));
}

}  // namespace
