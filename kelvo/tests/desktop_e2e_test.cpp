// kelvo as a desktop program, headless on the built disk: pause when the
// window loses the focus, the sound notice, Ctrl as fire, settings that last.
#include <gtest/gtest.h>
#include <vpc/testkit.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace tk = vpc::testkit;

namespace {

// VPC_DISK_DIR comes from the build. The tests start the program from the built disk but run it in
// a temporary folder of their own, so what one run writes cannot reach another.
const std::string kKelvo = std::string(VPC_DISK_DIR) + "/kelvo";

// Plays a timed input script against the real program and returns its exit code, stderr, shots and
// sound. The score file is pointed into the test's folder so that no run reads or changes a
// player's scores. Tests that read r.audio() pass card = true.
tk::RunResult runKelvo(const tk::TempDir& dir, const std::string& script, bool card = false) {
  tk::RunOptions o;
  o.script = script;
  o.limit_seconds = 60;
  o.audio = card;
  o.env.push_back({"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")});
  return tk::run(kKelvo, dir, o);
}

// Mean absolute sample value between two times in seconds, not a sum of squares. The time is cut
// to a whole frame before it is multiplied by the channels, so the window starts on the first
// channel: 1.5 s at 11025 Hz in stereo gives 16537 * 2 = 33074.
double energy(const tk::Wav& w, double from, double to) {
  double sum = 0;
  const size_t a = static_cast<size_t>(from * w.rate) * w.channels;
  // The end is clipped to the capture. A window that is empty or lies wholly past the end yields 0
  // instead of a division by zero.
  const size_t b = std::min(w.samples.size(), static_cast<size_t>(to * w.rate) * w.channels);
  for (size_t i = a; i < b; ++i) sum += std::abs(static_cast<double>(w.samples[i]));
  return b > a ? sum / static_cast<double>(b - a) : 0;
}

const tk::Rgb kRim{255, 255, 255}, kBox{0, 0, 0}, kLetters{255, 255, 85};

// The platform's box: a white rim around black with yellow letters.
bool showsBox(const tk::Image& shot, int left, int top, int right, int bottom) {
  // Three colours are required together because the game's own picture may hold one of them. The
  // minimums are loose, so that texts of different width pass: a 41 x 13 box has an outline of 2 *
  // (41 + 13) - 4 = 104 pixels, well above the 40 asked for the rim.
  return shot.count(kLetters, left, top, right, bottom) > 20 &&
         shot.count(kBox, left, top, right, bottom) > 100 &&
         shot.count(kRim, left, top, right, bottom) > 40;
}
// The area leaves a margin around the centred mark, which covers x 140 to 180 and y 93 to 105 of
// the 320 x 200 picture.
bool showsPausedMark(const tk::Image& shot) {
  return showsBox(shot, 130, 90, 190, 110);
}
// Notices sit at the top of the picture, centred on x = 160 like the pause mark.
bool showsNotice(const tk::Image& shot) {
  return showsBox(shot, 120, 3, 200, 20);
}

// An invalid image equals nothing, not even another invalid one. Expecting true therefore also
// proves that both shots exist; expecting false does not, and needs its own check of validity.
bool samePixels(const tk::Image& a, const tk::Image& b) {
  if (!a.valid() || !b.valid() || a.width() != b.width() || a.height() != b.height()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.at(x, y) == b.at(x, y))) return false;
  return true;
}

// The two scripts differ in form: pause is a bare event that the test puts behind "at 3.0 ", while
// resume is one or more whole lines with their own times and line ends.
struct PauseCase {
  const char* name;
  const char* pause;   // the event that pauses at 3.0
  const char* resume;  // the events that resume at 10.0
};

// The instantiated tests are registered as Ways/KelvoPause, so the plain TESTs of the suite
// KelvoPause below can share the name without mixing fixtures.
class KelvoPause : public testing::TestWithParam<PauseCase> {};

// Alt goes down at 1.0 and is never released, so shots sound before the pause and must sound again
// after it without a new press of the fire key.
TEST_P(KelvoPause, HoldsPlayWithTheMarkShownUntilItResumes) {
  const PauseCase& c = GetParam();
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir, std::string("at 0.5 press P\n"
                                                    "at 1.0 down Alt\n"  // firing: shots sound
                                                    "at 2.9 shot before.png\n"
                                                    "at 3.0 ") +
                                            c.pause +
                                            "\n"
                                            "at 3.5 shot held1.png\n"
                                            "at 9.5 shot held2.png\n" +
                                            c.resume +
                                            "at 10.5 shot going.png\n"
                                            "at 12.0 shot later.png\n"
                                            "at 12.5 close\n",
                                   true);
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Image held1 = r.shot("held1.png"), held2 = r.shot("held2.png");
  ASSERT_TRUE(held1.valid()) << tk::describe(r);
  EXPECT_FALSE(showsPausedMark(r.shot("before.png")));
  EXPECT_TRUE(showsPausedMark(held1));
  // The shots are taken at 3.5 and 9.5. Moving play, or a mark that blinked or timed out, would
  // make them differ.
  EXPECT_TRUE(samePixels(held1, held2)) << "six seconds away change nothing";
  const tk::Image going = r.shot("going.png");
  EXPECT_FALSE(showsPausedMark(going));
  EXPECT_FALSE(samePixels(going, r.shot("later.png"))) << "play goes on";
  const tk::Wav w = r.audio();
  ASSERT_TRUE(w.valid());
  // The windows keep clear of the changes: this one starts 0.5 s after Alt goes down and ends
  // before the pause at 3.0, and the muted one starts a full second after the pause.
  EXPECT_GT(energy(w, 1.5, 2.9), 300) << "the shots sound";
  EXPECT_LT(energy(w, 4.0, 9.5), 1) << "muted while paused";
  EXPECT_GT(energy(w, 10.5, 12.0), 300) << "and sound again after";
}

// After a lost focus two things are needed, the focus back at 9.8 and then a key at 10.0; the
// other cases keep the focus and need one event. The lambda makes the case name the end of the
// test's name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, KelvoPause,
    testing::Values(PauseCase{"FocusLost", "focus lost",
                              "at 9.8 focus gained\nat 9.9 shot focused.png\n"
                              "at 10.0 press Space\n"},
                    PauseCase{"PauseKey", "key Pause", "at 10.0 key Pause\n"},
                    PauseCase{"PauseKeyThenAnyKey", "key Pause", "at 10.0 press Y\n"},
                    PauseCase{"PauseKeyThenAClick", "key Pause", "at 10.0 click left\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Space arrives at 3.0 while the window is without focus, and the focus returns at 4.0. The shot
// at 6.0 must still equal the one from 2.5, which rules out both a resume by that key and one by
// the focus.
TEST(KelvoPause, RegainingTheFocusAloneDoesNotResumeAndKeysBeforeItDoNothing) {
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 press P\n"
                                   "at 2.0 focus lost\n"
                                   "at 2.5 shot held.png\n"
                                   "at 3.0 press Space\n"  // a key for another window
                                   "at 4.0 focus gained\n"
                                   "at 6.0 shot focused.png\n"
                                   "at 6.5 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_TRUE(showsPausedMark(r.shot("held.png")));
  EXPECT_TRUE(samePixels(r.shot("held.png"), r.shot("focused.png")));
}

// P is never pressed, so the program is still at the title when both ways to pause are tried.
TEST(KelvoPause, TheTitleDoesNotPause) {
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 focus lost\n"
                                   "at 1.0 shot title.png\n"
                                   "at 1.2 key Pause\n"
                                   "at 1.5 shot title_key.png\n"
                                   "at 2.0 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_FALSE(showsPausedMark(r.shot("title.png")));
  EXPECT_FALSE(showsPausedMark(r.shot("title_key.png")));
}

// The game is paused first so that the frame stands still between the shot at 2.5 and F12 at 2.6.
// Without that, moving play would add differences outside the mark.
TEST(KelvoScreenshot, F12WritesTheFrameIntoThePicturesFolderWithoutThePlatformsMarks) {
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 press P\n"
                                   "at 2.0 key Pause\n"
                                   "at 2.5 shot held.png\n"
                                   "at 2.6 key F12\n"
                                   "at 3.0 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  std::vector<std::string> names;
  // The iterator throws if the folder was never made, which gtest reports as a failure of this
  // test.
  for (const auto& e : std::filesystem::directory_iterator(dir.file(".vpc/pictures")))
    names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  // kelvo-YYYYMMDD-HHMMSS.png
  const std::string& n = names[0];
  // The length is 6 + 8 + 1 + 6 + 4 = 25, with the second hyphen at index 14 and the extension
  // from 21. The size must be tested first: substr(21) throws on a name shorter than 21.
  bool named = n.size() == 25 && n.rfind("kelvo-", 0) == 0 && n[14] == '-' &&
               n.substr(21) == ".png";
  // These are the date and time positions, without the hyphen at 14. The cast matters because
  // isdigit is undefined for negative char values.
  for (size_t i : {6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20})
    named = named && n.size() > i && std::isdigit(static_cast<unsigned char>(n[i]));
  EXPECT_TRUE(named) << n;
  const tk::Image f12 = tk::Image::load(dir.file(".vpc/pictures/" + names[0]));
  const tk::Image held = r.shot("held.png");
  ASSERT_TRUE(f12.valid() && held.valid());
  EXPECT_TRUE(showsPausedMark(held));
  EXPECT_FALSE(showsPausedMark(f12));
  // The same frame: only the box of the mark (41 x 13 at the centre) differs.
  int differ = 0, outside = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (!(f12.at(x, y) == held.at(x, y))) {
        ++differ;
        // Both bounds are inclusive: 140 to 180 is 41 columns and 93 to 105 is 13 rows.
        if (x < 140 || x > 180 || y < 93 || y > 105) ++outside;
      }
  // Of the box's 41 * 13 = 533 pixels more than 100 must differ, so two equal pictures cannot
  // pass.
  EXPECT_GT(differ, 100);
  EXPECT_EQ(outside, 0);
}

// Each notice is looked for 0.3 s after its key press, and the first must be gone 1.5 s after it.
TEST(KelvoNotice, F2SaysSoundOnOrOffForASecond) {
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 press P\n"
                                   "at 2.0 shot before.png\n"
                                   "at 2.5 press F2\n"
                                   "at 2.8 shot off.png\n"
                                   "at 4.0 shot gone.png\n"
                                   "at 4.5 press F2\n"
                                   "at 4.8 shot on.png\n"
                                   "at 5.0 close\n",
                                   true);
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_FALSE(showsNotice(r.shot("before.png")));
  EXPECT_TRUE(showsNotice(r.shot("off.png")));
  EXPECT_FALSE(showsNotice(r.shot("gone.png")));
  EXPECT_TRUE(showsNotice(r.shot("on.png")));
  // "Sound off" is the wider box: its letters reach further out.
  EXPECT_GT(r.shot("off.png").count(kLetters, 100, 3, 220, 20),
            r.shot("on.png").count(kLetters, 100, 3, 220, 20));
}

// A key pressed and released at one moment (a macro tool, an on-screen
// keyboard) is never seen held by a poll; it must still act once.
TEST(KelvoKeys, AQuickTapCountsAsHeldForOneRead) {
  // Both events carry the same time: tap("0.5", "P") gives "at 0.5 down P" and "at 0.5 up P" on
  // two lines.
  auto tap = [](const char* at, const char* key) {
    return std::string("at ") + at + " down " + key + "\nat " + at + " up " + key + "\n";
  };
  tk::TempDir dir;
  // The taps build on each other: F2 is tried in the play that P started, and Esc leaves that
  // play. Y uses an ordinary press, as it only answers the dialog.
  const tk::RunResult r = runKelvo(dir, "at 0.3 shot title.png\n" + tap("0.5", "P") +
                                            "at 1.5 shot play.png\n" + tap("2.0", "F2") +
                                            "at 2.3 shot notice.png\n" + tap("4.0", "Esc") +
                                            "at 4.5 press Y\n"  // the quit dialog's yes
                                            "at 6.0 shot again.png\n"
                                            "at 6.5 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Image title = r.shot("title.png");
  // Needed because the next check expects a difference, which a missing title shot would also
  // give.
  ASSERT_TRUE(title.valid()) << tk::describe(r);
  EXPECT_FALSE(samePixels(title, r.shot("play.png"))) << "P started play";
  EXPECT_TRUE(showsNotice(r.shot("notice.png"))) << "F2 switched the sound";
  // This relies on the title looking the same at 0.3 and at 6.0.
  EXPECT_TRUE(samePixels(title, r.shot("again.png"))) << "Esc asked to quit, Y went back";
}

TEST(KelvoControls, CtrlFiresAsAltDoes) {
  const struct {
    const char* key;
  } cases[] = {{"Alt"}, {"Ctrl"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    tk::TempDir dir;
    // The key is held from 1.0 to 3.0, and the sound is measured inside that span, from 1.2 to
    // 2.9.
    const tk::RunResult r = runKelvo(dir,
                                     std::string("at 0.5 press P\nat 1.0 down ") + c.key +
                                         "\nat 3.0 up " + c.key + "\nat 4.0 close\n",
                                     true);
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    const tk::Wav w = r.audio();
    ASSERT_TRUE(w.valid());
    EXPECT_GT(energy(w, 1.2, 2.9), 300) << "the shots sound";
  }
}

TEST(KelvoSettings, TheSoundSwitchLastsInTheConfigFolder) {
  tk::TempDir dir;
  const tk::RunResult untouched = runKelvo(dir, "at 0.5 press P\nat 2.0 close\n", true);
  ASSERT_EQ(untouched.exit_code, 0) << tk::describe(untouched);
  EXPECT_FALSE(dir.exists(".vpc/config/kelvo/settings.ini")) << "nothing changed, nothing written";
  const tk::RunResult first = runKelvo(dir,
                                       "at 0.5 press P\nat 1.0 press F2\n"
                                       "at 2.0 close\n",
                                       true);
  ASSERT_EQ(first.exit_code, 0) << tk::describe(first);
  // The whole file is compared: the setting that changed is written, and settings left at their
  // defaults are not.
  EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"), "sound=no\n");
  // The next start has it off: firing is silent; a damaged line changes nothing.
  ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini",
                        "sound=no\n\xff\xfe not a setting\nscale=99\nfullscreen=perhaps\n"));
  // Alt is held as in the tests where shots are heard, so silence here shows that sound=no was
  // still taken from a file with damaged lines.
  const tk::RunResult second = runKelvo(dir, "at 0.5 press P\nat 1.0 down Alt\nat 3.0 close\n", true);
  ASSERT_EQ(second.exit_code, 0) << tk::describe(second);
  const tk::Wav w = second.audio();
  ASSERT_TRUE(w.valid());
  EXPECT_LT(energy(w, 1.2, 2.9), 1);
  EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"),
            "sound=no\n\xff\xfe not a setting\nscale=99\nfullscreen=perhaps\n")
      << "nothing changed, nothing written";
}

TEST(KelvoSettings, AJoystickSwitchedOffStaysOff) {
  // With the joystick on, pushing it left flies the ship left; switched off in
  // the file, the same push does nothing.
  auto shipLeftHalf = [](const char* settings) {
    // EXPECT is used in this lambda because ASSERT returns without a value, which does not compile
    // in a function that returns an image. A null argument writes no settings file and leaves the
    // default, joystick on.
    tk::TempDir dir;
    if (settings) {
      EXPECT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", settings));
    }
    // Calls tk::run directly because runKelvo has no way to add VPC_JOYSTICK to the environment.
    tk::RunOptions o;
    o.script = "at 0.5 press P\nat 1.0 joy x 0\nat 3.0 shot pushed.png\nat 3.2 close\n";
    o.limit_seconds = 20;
    o.env = {{"KELVO_SCORE_FILE", dir.file("ZUBSCORE.DAT")}, {"VPC_JOYSTICK", "1"}};
    const tk::RunResult r = tk::run(kKelvo, dir, o);
    EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
    const tk::Image shot = r.shot("pushed.png");
    EXPECT_TRUE(shot.valid());
    return shot;
  };
  const tk::Image on = shipLeftHalf(nullptr), off = shipLeftHalf("joystick=no\n");
  // Both runs get the same script and the same joystick, so the setting is the one input that
  // differs.
  EXPECT_FALSE(samePixels(on, off));
}

}  // namespace

// volume= scales every sample that plays: at 50 each is half of what it is at
// 100 (the mix as made), at 0 the capture is silent though the device plays.
TEST(KelvoSettings, VolumeScalesTheSound) {
  // The same script runs for each volume, so the captures can be compared sample by sample; null
  // leaves the default of 100.
  auto shots = [](const char* settings) {
    tk::TempDir dir;
    if (settings) {
      EXPECT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", settings));
    }
    const tk::RunResult r =
        runKelvo(dir, "at 0.5 press P\nat 1.0 down Alt\nat 3.0 up Alt\nat 3.2 close\n", true);
    EXPECT_EQ(r.exit_code, 0) << tk::describe(r);
    return r.audio();
  };
  const tk::Wav full = shots(nullptr), half = shots("volume=50\n"), none = shots("volume=0\n");
  ASSERT_TRUE(full.valid() && half.valid() && none.valid());
  EXPECT_GT(energy(full, 1.2, 2.9), 300) << "the shots sound";
  // Equal lengths are asserted before the loop, which indexes all three captures by the length of
  // the first.
  ASSERT_EQ(half.samples.size(), full.samples.size());
  ASSERT_EQ(none.samples.size(), full.samples.size());
  size_t wrong = 0;
  // The division rounds toward zero, so a sample of -301 must become -15050 / 100 = -150, not
  // -151. Mismatches are counted to give one failure instead of one per sample.
  for (size_t i = 0; i < full.samples.size(); ++i)
    if (half.samples[i] != full.samples[i] * 50 / 100 || none.samples[i] != 0) ++wrong;
  EXPECT_EQ(wrong, 0u);
}

// F3 and F4 step the volume by 10 with a notice, and the player's choice lasts.
TEST(KelvoSettings, F3AndF4StepTheVolumeWithANoticeAndItLasts) {
  // From the default of 100, F3 gives 90, the second F3 80, and F4 brings it back to 90, the value
  // that must be in the file. P is never pressed, so the keys are tried at the title.
  tk::TempDir dir;
  const tk::RunResult r = runKelvo(dir,
                                   "at 0.5 key F3\nat 0.7 shot lower.png\nat 2.0 shot gone.png\n"
                                   "at 2.2 key F3\nat 2.4 key F4\nat 3.0 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_TRUE(showsNotice(r.shot("lower.png")));
  EXPECT_FALSE(showsNotice(r.shot("gone.png")));
  EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"), "volume=90\n");
}

// fire= takes the keys the player names; the old ones no longer fire. A name
// that is no key keeps the default with a line on stderr, and the line stays
// as written. pad.fire= adds controller buttons.
TEST(KelvoSettings, FireKeysOfThePlayersOwn) {
  // One unknown name rejects the whole list: with "Left Alt,Foo" Ctrl still fires, though the list
  // does not name it, because the default is back. An empty list also leaves Alt firing. Spaces
  // and letter case around the names do not matter.
  struct Case {
    const char* settings;
    const char* hold;
    bool fires;
    // The complete stderr expected, a lone line end when nothing is reported; nullptr skips the
    // check. For "left alt , Right Ctrl" it is what proves the names were accepted, since the
    // default would fire on Ctrl too.
    const char* err;
  } cases[] = {
      {"fire=Z\n", "down Z", true, "\n"},
      {"fire=Z\n", "down Alt", false, "\n"},
      {"fire=Z\n", "down Ctrl", false, "\n"},
      {"fire = left alt , Right Ctrl\n", "down Ctrl", true, "\n"},
      {"fire=Left Alt,Foo\n", "down Alt", true,
       "kelvo: settings.ini: fire=Left Alt,Foo: \"Foo\" is not a key; the default is used\n\n"},
      {"fire=Left Alt,Foo\n", "down Ctrl", true, nullptr},
      {"fire=\n", "down Alt", true, nullptr},
      {"pad.fire=rightshoulder\n", "pad rightshoulder down", true, "\n"},
      {"pad.fire=trigger\n", "down Alt", true,
       "kelvo: settings.ini: pad.fire=trigger: \"trigger\" is not a controller button; the "
       "default is used\n\n"},
  };
  for (const Case& c : cases) {
    tk::TempDir dir;
    ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", c.settings));
    const tk::RunResult r =
        runKelvo(dir, std::string("at 0.5 press P\nat 1.0 ") + c.hold + "\nat 3.0 close\n", true);
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    const tk::Wav w = r.audio();
    ASSERT_TRUE(w.valid());
    if (c.fires) {
      EXPECT_GT(energy(w, 1.2, 2.9), 300) << c.settings << c.hold;
    } else {
      // A key that no longer fires must leave the window silent, not merely quieter.
      EXPECT_LT(energy(w, 1.2, 2.9), 1) << c.settings << c.hold;
    }
    if (c.err) {
      EXPECT_EQ(r.err, c.err) << c.settings;
    }
    EXPECT_EQ(dir.read(".vpc/config/kelvo/settings.ini"), c.settings) << "kept as written";
  }
}

// screenshot=window: F12 writes the frame as the window shows it, 1280 x 960
// (4:3, each native pixel 4 wide and 4.8 tall), the same picture as the native shot.
TEST(KelvoScreenshot, ScreenshotWindowWritesTheFrameAtFourToThree) {
  // The native shot and F12 share the time 1.0 so that both show the same frame.
  tk::TempDir dir;
  ASSERT_TRUE(dir.write(".vpc/config/kelvo/settings.ini", "screenshot=window\n"));
  const tk::RunResult r = runKelvo(dir, "at 1.0 shot native.png\nat 1.0 key F12\nat 1.5 close\n");
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.file(".vpc/pictures")))
    names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  const tk::Image big = tk::Image::load(dir.file(".vpc/pictures/" + names[0]));
  const tk::Image native = r.shot("native.png");
  ASSERT_TRUE(big.valid() && native.valid());
  EXPECT_EQ(big.width(), 1280);
  EXPECT_EQ(big.height(), 960);
  int differ = 0;
  // Each large pixel is traced back to its native one and must match exactly, so blended colours
  // fail. As 960 / 200 is 4.8, native rows are 5, 5, 5, 5 and 4 pixels tall in turn: y = 4 gives
  // 800 / 960 = row 0, y = 5 gives 1000 / 960 = row 1, and y = 959 gives row 199.
  for (int y = 0; y < 960; ++y)
    for (int x = 0; x < 1280; ++x)
      if (!(big.at(x, y) == native.at(x / 4, y * 200 / 960))) ++differ;
  EXPECT_EQ(differ, 0);
}
