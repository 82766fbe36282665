// The platform end to end: the probe program run headless through the testkit.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "vpc/testkit.h"

namespace {

using vpc::testkit::describe;
using vpc::testkit::Rgb;
using vpc::testkit::run;
using vpc::testkit::RunOptions;
using vpc::testkit::TempDir;

// Builds the options most tests here start from. With no script and no limit_seconds the program
// must end by itself, or the timeout ends it; callers that need a limit, audio or environment
// variables set them on the returned copy.
RunOptions opts(std::vector<std::string> args, std::string script = "") {
  RunOptions o;
  o.args = std::move(args);
  o.script = std::move(script);
  o.timeout_seconds = 120;  // only ends a hung run: far above what a busy machine needs
  return o;
}

// Each output line gives a keystroke's ASCII code and scan code. The b under Shift arrives as 66
// 48, a capital B, and Shift itself adds no line. KP8 gives 0 72 until Num Lock is turned on and
// 56 72, the digit 8, afterwards, while the Up key stays at 0 72.
TEST(Headless, ScriptKeysReachTheBiosBufferAndHeldState) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir,
               opts({"keys"},
                    "at 0.1 press A\n"
                    "at 0.2 down Shift\nat 0.3 press b\nat 0.4 up Shift\n"
                    "at 0.5 press KP8\nat 0.6 numlock on\nat 0.7 press KP8\n"
                    "at 0.8 press Up\nat 0.9 press F1\nat 1.0 type \"x!\"\n"
                    "at 1.5 down Esc\n"));
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out,
            "key 97 30 held=1\nkey 66 48 held=1\nkey 0 72 held=1\nkey 56 72 held=1\n"
            "key 0 72 held=1\nkey 0 59 held=1\nkey 120 45 held=1\nkey 33 2 held=1\n"
            "key 27 1 held=1\n");
}

// Alt held since the program's own keyboard handler was installed does not
// modify keystrokes after it is removed; released and pressed again, it does.
// Shift pressed after the handler went away modifies as ever.
TEST(Headless, AModifierPressedUnderCaptureModifiesOnlyOncePressedAgain) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir,
               opts({"captured"},
                    "at 0.1 down Alt\nat 0.5 press Y\nat 0.6 press Enter\n"
                    "at 0.7 down Shift\nat 0.8 press W\nat 0.9 up Shift\n"
                    "at 1.0 up Alt\nat 1.1 down Alt\nat 1.2 press Y\nat 1.3 up Alt\n"
                    "at 1.5 press Esc\n"));
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  // Y and Enter arrive as plain 121 and 13 although Alt is down, and W as 87 because of the fresh
  // Shift. Only the second Y, after Alt was released and pressed again, takes the Alt form 0 21.
  EXPECT_EQ(r.out,
            "key 121 21 held=1\nkey 13 28 held=1\nkey 87 17 held=1\nkey 0 21 held=1\n"
            "key 27 1 held=1\n");
}

TEST(Headless, BiosBufferKeepsFifteenKeystrokesInOrder) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir, opts({"buffered"}, "at 0.1 type \"abcdefghijklmnopqrst\"\n"));
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  // Twenty letters are typed and the first fifteen, a to o, survive. The late ones p to t are
  // lost, so a full buffer drops new keystrokes and keeps the old.
  EXPECT_EQ(r.out, "abcdefghijklmno\n");
}

TEST(Headless, ClockRatesOfBiosAndUserTicks) {
  // 10 virtual seconds are 182.07 BIOS ticks; the user tick runs at n times that.
  const std::pair<int, std::pair<int, int>> cases[] = {{1, {182, 183}}, {8, {1456, 1457}}};
  // At rate 8 the user tick should count 8 times 182.07, about 1456.6, so 1456 and 1457 both pass,
  // depending on where the run starts and stops within a tick. The BIOS count must stay at 182 for
  // both rates: a faster user tick may not speed up the BIOS clock.
  for (auto [rate, user] : cases) {
    TempDir dir;
    auto r = run(VPC_PROBE, dir, opts({"ticks", std::to_string(rate)}));
    ASSERT_EQ(r.exit_code, 0) << describe(r);
    int bios = 0, ticks = 0;
    // Both numbers must be read, or the checks below would compare the zeros set above.
    ASSERT_EQ(std::sscanf(r.out.c_str(), "bios %d user %d", &bios, &ticks), 2) << r.out;
    EXPECT_EQ(bios, 182) << rate;
    EXPECT_GE(ticks, user.first) << rate;
    EXPECT_LE(ticks, user.second) << rate;
  }
}

TEST(Headless, ClockStartsAtTheGivenTimeAndWrapsAtMidnight) {
  TempDir dir;
  RunOptions o = opts({"midnight"});
  // A BIOS day has 1573040 ticks, so 16 remain at this time. Of the 40 ticks that follow, 16 bring
  // the count back to 0 and the other 24 give the expected 24.
  o.env = {{"VPC_CLOCK", "23:59:59"}};
  auto r = run(VPC_PROBE, dir, o);
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  // 23:59:59 is tick 1573024; 40 ticks later the count has restarted from 0.
  EXPECT_EQ(r.out, "before 1573024 after 24\n");
}

TEST(Headless, PollingLoopsSeeTimePass) {
  TempDir dir;
  // No script or limit closes this run, so if virtual time stood still for a polling loop it would
  // last until the timeout and fail on the exit code.
  auto r = run(VPC_PROBE, dir, opts({"spin"}));
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "spun\n");
}

TEST(Headless, ScreenshotsShowEachModeWithItsPalette) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir,
               opts({"draw"},
                    "at 0.25 shot m19.png\nat 0.75 shot m20.png\n"
                    "at 1.1 mouse 100 50\nat 1.2 shot m18.png\nat 1.3 close\n"));
  // The script's close ends the program, which gives 3 here and not the 0 of a probe that finishes
  // by itself.
  ASSERT_EQ(r.exit_code, 3) << describe(r);
  auto m19 = r.shot("m19.png");
  ASSERT_TRUE(m19.valid());
  EXPECT_EQ(m19.width(), 320);
  EXPECT_EQ(m19.height(), 200);
  // The first and the last pixel are both checked, so a picture that is shifted, cut short or
  // built with a wrong row length does not pass.
  EXPECT_EQ(m19.at(0, 0), (Rgb{0, 0, 170}));
  EXPECT_EQ(m19.at(319, 199), (Rgb{170, 0, 0}));
  EXPECT_EQ(m19.at(10, 100), (Rgb{255, 130, 0}));
  auto m20 = r.shot("m20.png");
  ASSERT_TRUE(m20.valid());
  // All 64000 pixels must be green: a single row still showing the first page would lower the
  // count.
  EXPECT_EQ(m20.count(Rgb{0, 170, 0}), 320 * 200);  // panned to the second page
  auto m18 = r.shot("m18.png");
  ASSERT_TRUE(m18.valid());
  EXPECT_EQ(m18.width(), 640);
  EXPECT_EQ(m18.height(), 480);
  EXPECT_EQ(m18.at(5, 400), (Rgb{255, 85, 85}));
  EXPECT_EQ(m18.at(639, 479), (Rgb{255, 255, 85}));
  // The software pointer: black outline at its hot spot, white inside.
  EXPECT_EQ(m18.at(100, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(m18.at(101, 52), (Rgb{255, 255, 255}));
  // One pixel left of the hot spot the background is untouched, the same colour as at (5, 400), so
  // the pointer is placed by its hot spot and draws nothing there.
  EXPECT_EQ(m18.at(99, 50), (Rgb{255, 85, 85}));
}

TEST(Headless, SameScriptTwiceGivesIdenticalScreensAndSound) {
  const std::string script = "at 0.3 shot a.png\nat 1.2 shot b.png\nat 1.4 close\n";
  // Each run gets its own folder, so the second cannot overwrite the files of the first or be
  // compared with them by mistake.
  TempDir d1, d2;
  RunOptions o = opts({"draw"}, script);
  auto r1 = run(VPC_PROBE, d1, o);
  auto r2 = run(VPC_PROBE, d2, o);
  ASSERT_EQ(r1.exit_code, 3) << describe(r1);
  for (const char* shot : {"a.png", "b.png"}) {
    std::string a = vpc::testkit::read_file(r1.shots_dir + "/" + shot);
    // Two empty strings would compare equal, so the first picture must hold bytes before the
    // comparison means anything.
    ASSERT_FALSE(a.empty()) << shot;
    EXPECT_EQ(a, vpc::testkit::read_file(r2.shots_dir + "/" + shot)) << shot;
  }
  TempDir d3, d4;
  RunOptions t = opts({"tone"});
  // Without a capture the probe finds no sound card and never plays the tone.
  t.audio = true;
  auto s1 = run(VPC_PROBE, d3, t);
  auto s2 = run(VPC_PROBE, d4, t);
  ASSERT_EQ(s1.out, "sound done\n") << describe(s1);
  std::string w1 = vpc::testkit::read_file(s1.audio_path);
  // A plain WAV header takes 44 bytes. Two files with nothing but a header would match without
  // proving anything about the sound.
  ASSERT_GT(w1.size(), 44u);
  EXPECT_EQ(w1, vpc::testkit::read_file(s2.audio_path));
}

TEST(Headless, AudioCaptureHoldsTheToneAtItsTime) {
  TempDir dir;
  RunOptions o = opts({"tone"});
  o.audio = true;
  auto r = run(VPC_PROBE, dir, o);
  ASSERT_EQ(r.out, "sound done\n") << describe(r);
  auto wav = r.audio();
  ASSERT_TRUE(wav.valid());
  EXPECT_EQ(wav.rate, 44100);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_NEAR(wav.seconds(), 1.0, 0.01);
  // Counts the upward passes through zero, one for each cycle of a tone, between two times in
  // seconds. The loop starts one sample late because it looks back at the sample before; from 0.1
  // s that makes the first index 4411. Silence at a constant level gives 0.
  auto crossings = [&](double from, double to) {
    int n = 0;
    for (size_t i = size_t(from * 44100) + 1; i < size_t(to * 44100); ++i)
      if (wav.samples[i - 1] < 0 && wav.samples[i] >= 0) ++n;
    return n;
  };
  // The range stops a millisecond before the tone begins at 0.1 s, so a slight shift of the start
  // does not add a crossing.
  EXPECT_EQ(crossings(0.0, 0.099), 0);
  EXPECT_NEAR(crossings(0.1, 0.6), 220, 2);  // 440 Hz for half a second
  // The click sample follows the tone: a positive plateau.
  EXPECT_GT(wav.samples[size_t(0.65 * 44100)], 7000);
  // By 0.9 s the click is over and the output must be back near zero; the small margin allows for
  // a remainder of a few steps.
  EXPECT_LT(std::abs(wav.samples[size_t(0.9 * 44100)]), 10);
}

TEST(Headless, ClosingMidToneStillFinishesTheCapture) {
  // The exit routine ends the program inside a wait; the last audio is
  // rendered and the WAV completed on the way out.
  TempDir dir;
  RunOptions o = opts({"speaker"});
  o.audio = true;
  // The limit is virtual time and falls while the speaker is on, so the program ends with sound
  // still due. At 44100 samples a second, 0.4 s makes the 17640 samples expected below.
  o.limit_seconds = 0.4;
  auto r = run(VPC_PROBE, dir, o);
  ASSERT_EQ(r.exit_code, 3) << describe(r);
  auto wav = r.audio();
  ASSERT_TRUE(wav.valid()) << describe(r);
  EXPECT_NEAR(double(wav.samples.size()), 17640, 10);  // 0.4 s
  EXPECT_NE(wav.samples.back(), 0);                    // the tone was still sounding
}

TEST(Headless, NoAudioCaptureMeansNoSoundCard) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir, opts({"tone"}));
  // A missing sound card is a normal condition for the program: it says so and ends with 0, not
  // with the platform's 125.
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "no sound card\n");
}

TEST(Headless, LimitAndCloseRunTheExitHandler) {
  {
    TempDir dir;
    RunOptions o = opts({"wait"});
    o.limit_seconds = 2.5;
    auto r = run(VPC_PROBE, dir, o);
    EXPECT_EQ(r.exit_code, 3) << describe(r);
    // The handler prints the virtual time at which it ran, and 2.5 s must show as exactly 2500 ms,
    // however long the run took in real time.
    EXPECT_EQ(r.out, "exit handler at 2500 ms\n");
  }
  {
    TempDir dir;
    // A scripted close takes the same way out as the limit, with the same exit code and the
    // handler run at the scripted moment.
    auto r = run(VPC_PROBE, dir, opts({"wait"}, "at 1.25 close\n"));
    EXPECT_EQ(r.exit_code, 3) << describe(r);
    EXPECT_EQ(r.out, "exit handler at 1250 ms\n");
  }
}

TEST(Headless, BadScriptLineStopsTheProgramNamingTheLine) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir, opts({"wait"}, "at 1 press A\nat 2 press Nokey\n"));
  // The platform ends with 125 when it refuses a setting or a script, which keeps such a failure
  // apart from the probe's own 0 and 3.
  EXPECT_EQ(r.exit_code, 125) << describe(r);
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Nokey"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST(Headless, BadSettingsAreReported) {
  const std::pair<const char*, const char*> cases[] = {
      {"VPC_CLOCK", "25:00:00"}, {"VPC_LIMIT", "soon"}, {"VPC_INPUT", "/nonexistent/script"}};
  // Each value is wrong in another way: an hour past 23, a word for a number, a file that does not
  // exist. The message must name the variable so the user knows which setting to correct.
  for (auto [var, value] : cases) {
    TempDir dir;
    RunOptions o = opts({"wait"});
    o.env = {{var, value}};
    auto r = run(VPC_PROBE, dir, o);
    EXPECT_EQ(r.exit_code, 125) << var << "\n" << describe(r);
    EXPECT_NE(r.err.find(var), std::string::npos) << r.err;
  }
}

// Settings naming what is not a regular file, or too much of one, are refused
// at once, naming the variable and the file, instead of hanging or misreading.
TEST(Headless, SettingsNamingOtherThanARegularFileAreRefused) {
  struct Case {
    const char* var;
    std::string value;  // "{dir}" is the scratch folder
  };
  const Case cases[] = {
      {"VPC_INPUT", "{dir}/fifo"}, {"VPC_INPUT", "{dir}"},       {"VPC_INPUT", "/dev/zero"},
      {"VPC_INPUT", "{dir}/huge"}, {"VPC_AUDIO", "{dir}/fifo"},  {"VPC_AUDIO", "/dev/full"},
      {"VPC_AUDIO", "{dir}"},      {"VPC_SHOTS", "{dir}/huge"},
  };
  // Every row starts from a fresh folder holding both the fifo and the large file, so no row
  // depends on what another left behind.
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
    // A sparse file just over the script cap.
    ASSERT_TRUE(dir.write("huge", std::string("at 1 close\n")));
    // Extends the file to 16777217 bytes, one more than 16 MiB. Its first line is a valid script,
    // so the size is the one thing wrong with it as input.
    ASSERT_EQ(truncate(dir.file("huge").c_str(), (16 << 20) + 1), 0);
    std::string value = c.value;
    // Replaces the five characters of "{dir}" at the start with the folder's path, so "{dir}/fifo"
    // becomes a path inside it. Absolute names such as /dev/zero stay as they are.
    if (value.rfind("{dir}", 0) == 0) value = dir.path() + value.substr(5);
    RunOptions o = opts({"wait"});
    o.timeout_seconds = 60;
    // If a value were wrongly accepted, the limit would close the program with 3 and the exit code
    // check would fail quickly.
    o.limit_seconds = 1;
    o.env = {{c.var, value}};
    auto r = run(VPC_PROBE, dir, o);
    // Opening a fifo that nobody holds at the other end normally blocks, so a missing check would
    // show up here as a timeout.
    EXPECT_FALSE(r.timed_out) << c.var << "=" << value;
    EXPECT_EQ(r.exit_code, 125) << c.var << "=" << value << "\n" << describe(r);
    EXPECT_NE(r.err.find(std::string(c.var) + " \"" + value + "\""), std::string::npos) << r.err;
  }
}

TEST(Headless, AShotThatCannotBeWrittenEndsWith125) {
  TempDir dir;
  // The shot's name is taken by a folder: its file cannot be made.
  ASSERT_TRUE(dir.write("shots/m19.png/keep", ""));
  // The close at 0.5 s would normally give exit code 3. The failed shot must win over it with 125,
  // so that a lost picture is not taken for a good run.
  RunOptions o = opts({"draw"}, "at 0.25 shot m19.png\nat 0.5 close\n");
  o.env = {{"VPC_SHOTS", dir.file("shots")}};
  auto r = run(VPC_PROBE, dir, o);
  EXPECT_EQ(r.exit_code, 125) << describe(r);
  EXPECT_NE(r.err.find("cannot write shot " + dir.file("shots") + "/m19.png"), std::string::npos)
      << r.err;
}

// The null device is accepted although it is not a regular file, unlike /dev/full above: the run
// goes on to its limit and ends with 3 as usual.
TEST(Headless, AudioCanBeCapturedIntoNothing) {
  TempDir dir;
  RunOptions o = opts({"wait"});
  o.limit_seconds = 1;
  o.env = {{"VPC_AUDIO", "/dev/null"}};
  EXPECT_EQ(run(VPC_PROBE, dir, o).exit_code, 3);
}

TEST(Headless, ACaptureThatCannotBeWrittenEndsWith125NamingTheFile) {
  TempDir dir;
  // A file size limit of one block, with its signal ignored: writes past it fail.
  RunOptions o;
  // The shell takes the argument after the command text as $0, here the probe. The file limit and
  // the ignored signal both carry over through exec; without the trap the signal would kill the
  // probe before it could report the failed write. Since exec replaces the shell, the exit code
  // seen is the probe's own.
  o.args = {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" wait", VPC_PROBE};
  // Two seconds make 88200 samples, far more than one block, so the capture is sure to run into
  // the size limit.
  o.limit_seconds = 2;
  o.env = {{"VPC_AUDIO", dir.file("cut.wav")}};
  o.timeout_seconds = 60;
  auto r = run("/bin/sh", dir, o);
  EXPECT_EQ(r.exit_code, 125) << describe(r);
  EXPECT_NE(r.err.find("VPC_AUDIO \"" + dir.file("cut.wav") + "\""), std::string::npos) << r.err;
}

TEST(Headless, NumbersAreDecimalWithBlanksAroundAllowed) {
  struct Case {
    const char* var;
    const char* value;
    bool accepted;
  };
  // Hexadecimal, exponents, signs and "inf" are forms that the C library's strtod accepts, so
  // these rows fail if the value is simply handed to it. Blanks may stand around a value but not
  // inside it, as "5 s" and "01: 00:00" show.
  const Case cases[] = {
      {"VPC_LIMIT", "5", true},         {"VPC_LIMIT", " 5", true},     {"VPC_LIMIT", "5 ", true},
      {"VPC_LIMIT", "\t0.5 ", true},    {"VPC_LIMIT", "0x10", false},  {"VPC_LIMIT", "1e3", false},
      {"VPC_LIMIT", "-1", false},       {"VPC_LIMIT", "+5", false},    {"VPC_LIMIT", "inf", false},
      {"VPC_LIMIT", "5 s", false},      {"VPC_LIMIT", ".", false},     {"VPC_CLOCK", " 23:59:59 ", true},
      {"VPC_CLOCK", "1:2:3", true},     {"VPC_CLOCK", "+1:00:00", false},
      {"VPC_CLOCK", "01: 00:00", false}, {"VPC_CLOCK", "001:00:00", false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunOptions o = opts({"wait"});
    o.env = {{c.var, c.value}};
    // An accepted clock needs a limit to end the waiting probe. The VPC_LIMIT rows must do
    // without, because there the value under test is itself what ends the run.
    if (std::string(c.var) != "VPC_LIMIT") o.limit_seconds = 1;
    auto r = run(VPC_PROBE, dir, o);
    // The probe ends with 3 when the limit closes it.
    EXPECT_EQ(r.exit_code, c.accepted ? 3 : 125) << c.var << "=\"" << c.value << "\"\n" << describe(r);
  }
}

TEST(Headless, MouseClicksCountWithTheirPositions) {
  TempDir dir;
  auto r = run(VPC_PROBE, dir,
               opts({"mouse"},
                    "at 0.5 mouse 10 20\nat 0.6 click left\nat 0.8 mouse 700 -5\n"
                    "at 0.9 click left\nat 1.0 click right\n"));
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  // The move to 700, -5 is held to the screen's edges and reads 639, 0. The second left click
  // counts 1 again, not 2, so each report covers only the presses since the last one.
  EXPECT_EQ(r.out, "left 1 at 10 20\nleft 1 at 639 0\nright released at 639 0\n");
  // Zero turns the mouse off, also with blanks around it, as with the other settings.
  for (const char* off : {"0", " 0 "}) {
    TempDir none;
    RunOptions o = opts({"mouse"});
    o.env = {{"VPC_MOUSE", off}};
    EXPECT_EQ(run(VPC_PROBE, none, o).out, "no mouse\n") << "VPC_MOUSE=\"" << off << "\"";
  }
}

TEST(Headless, JoystickOnlyWhenAskedFor) {
  TempDir dir;
  RunOptions o = opts({"joystick"}, "at 0.5 joy x 255\nat 0.6 joy y 0\nat 0.7 joy button 2 down\n");
  o.env = {{"VPC_JOYSTICK", "1"}};
  auto r = run(VPC_PROBE, dir, o);
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "present 1\nx 255 y 0 buttons 2\n");
  TempDir none;
  // Without the variable the program finds no joystick, and both axes read the middle value 128
  // with no button down.
  EXPECT_EQ(run(VPC_PROBE, none, opts({"joystick"})).out, "present 0\nx 128 y 128 buttons 0\n");
}

// Pushed all the way, the stick moves the pointer 480 pixels a second; half
// way past its dead zone half as fast; inside the dead zone not at all. A is
// the left button. The controller's events plug one in.
TEST(Headless, PadStickMovesThePointerFasterTheFurtherItIsPushed) {
  TempDir dir;
  const RunOptions o = opts({"padpointer"},
                            "at 0.1 pad leftx 32767\n"
                            "at 0.35 pad leftx 0\n"
                            "at 0.6 pad leftx 20384\n"
                            "at 0.6 pad lefty 7000\n"
                            "at 1.1 pad leftx 0\n"
                            "at 1.2 pad a down\n"
                            "at 1.3 pad a up\n");
  const auto r = run(VPC_PROBE, dir, o);
  ASSERT_EQ(r.exit_code, 0) << describe(r);
  EXPECT_EQ(r.out, "at 440 240\nat 560 240\nleft 1\n");
}

TEST(Testkit, HungProgramIsKilledAtTheTimeout) {
  TempDir dir;
  RunOptions o;
  o.args = {"30"};
  o.timeout_seconds = 0.5;
  auto start = std::chrono::steady_clock::now();
  auto r = run("/bin/sleep", dir, o);
  EXPECT_TRUE(r.timed_out);
  // A killed program must not look like one that ended well to a caller that checks the exit code
  // alone.
  EXPECT_NE(r.exit_code, 0);
  // Well before the 30 s the program would sleep, however busy the machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Testkit, FixtureFilesGoInAndWrittenFilesComeBack) {
  TempDir dir;
  ASSERT_TRUE(dir.write("sub/in.txt", std::string("hello\n")));
  RunOptions o;
  // The relative paths work only if the program runs inside the scratch folder. The command also
  // writes to both output streams and ends with 7, so mixed-up streams or a lost exit code would
  // show.
  o.args = {"-c", "cat sub/in.txt > out.txt; echo done; echo oops >&2; exit 7"};
  auto r = run("/bin/sh", dir, o);
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_EQ(r.out, "done\n");
  EXPECT_EQ(r.err, "oops\n");
  EXPECT_EQ(dir.read("out.txt"), "hello\n");
  EXPECT_FALSE(dir.exists("missing"));
}

}  // namespace
