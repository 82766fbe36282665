// The front-end screens of kelvo, run headless on a small fixture disk: the
// high-score page and name entry, the help and options pages, the quit dialog
// and the lost and won screens.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vpc/testkit.h>
#include <vpc/video.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "disk_fixture.h"
#include "front/text.h"
#include "play_fixture.h"

using namespace kelvo;

namespace tk = vpc::testkit;

namespace {

const std::string kKelvo = std::string(VPC_DISK_DIR) + "/kelvo";

uint8_t six(int v) {
  return static_cast<uint8_t>(((v >> 2) << 2) | ((v >> 2) >> 4));
}

// The level's palette (from the fixture's tile pictures) as a screenshot shows it.
tk::Rgb shown(int index) {
  if (index == 255) return {255, 255, 255};
  return {six(index), six((index * 3) & 255), six(255 - index)};
}

const tk::Rgb kWhite{255, 255, 255};
// The pictures have palettes of their own, so that what is shown tells which
// picture loaded its palette last: main.pcx a blue title with colour 1 green
// and 13 cyan, obj.pcx colour 1 red and 13 magenta, gclear.pcx all yellow.
const tk::Rgb kMainTitle{0, 0, 255};
const tk::Rgb kMainOne{0, 255, 0};
const tk::Rgb kMainThirteen{0, 255, 255};
const tk::Rgb kObjRed{255, 0, 0};
const tk::Rgb kObjMagenta{255, 0, 255};
const tk::Rgb kObjPicture{0, 255, 0};
const tk::Rgb kClearYellow{255, 255, 0};

struct Entry {
  int index;
  gfxkit_test::Rgb rgb;
};

std::vector<uint8_t> picture(int w, int h, uint8_t colour, std::vector<Entry> entries) {
  std::vector<gfxkit_test::Rgb> pal(256, {0, 0, 0});
  pal[255] = {255, 255, 255};
  for (const Entry& e : entries) pal[e.index] = e.rgb;
  return gfxkit_test::pcx256(w, h, std::vector<uint8_t>(w * h, colour), pal);
}

void makeDisk(const tk::TempDir& dir, int levels = 1) {
  disk_fixture::writeLevelFiles(dir, levels);
  ASSERT_TRUE(dir.write(
      "main.pcx",
      picture(320, 200, 100, {{100, {0, 0, 255}}, {1, {0, 255, 0}}, {13, {0, 255, 255}}})));
  // The object picture covers only the left part of the screen.
  ASSERT_TRUE(dir.write(
      "obj.pcx", picture(60, 200, 7, {{7, {0, 255, 0}}, {1, {255, 0, 0}}, {13, {255, 0, 255}}})));
  ASSERT_TRUE(dir.write("gclear.pcx", picture(320, 200, 9, {{9, {255, 255, 0}}})));
  ASSERT_TRUE(dir.copy_from(kKelvo, "kelvo"));
  ASSERT_EQ(chmod(dir.file("kelvo").c_str(), 0755), 0);
}

struct Run {
  std::string script;
  bool card = false;
  bool joystick = false;
  double limit = 120;
};

tk::RunResult runKelvo(const tk::TempDir& dir, const Run& run) {
  tk::RunOptions o;
  o.script = run.script;
  o.limit_seconds = run.limit;
  o.audio = run.card;  // an audio device is the sound card
  o.env.push_back({"KELVO_SCORE_FILE", dir.file("scores/ZUBSCORE.DAT")});
  if (run.joystick) o.env.push_back({"VPC_JOYSTICK", "1"});
  return tk::run(dir.file("kelvo"), dir, o);
}

// The pixels drawText lights for text, found by drawing it with the
// program's own font into this process's page memory.
std::vector<bool> litCells(const std::string& text) {
  static bool ready = false;
  if (!ready) {
    play_fixture::startPlatform();
    gfx_set_mode(20);
    gfx_set_page_size(352, 744);
    ready = true;
  }
  const int w = 6 * static_cast<int>(text.size());
  gfx_set_colour(0);
  gfx_fill_rect(0, 351, 0, 9);
  gfx_set_colour(1);
  drawText(text.c_str(), 0, 8);
  std::vector<bool> lit(w * 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < w && x < 352; ++x)
      lit[y * w + x] = vpc::pixels()[(4 + y) * vpc::mem_width() + x] == 1;
  }
  return lit;
}

// The text stands with its baseline at screen (x, y) in that colour, and no
// other pixel of its cells has the colour.
::testing::AssertionResult showsText(const tk::Image& shot, const std::string& text, int x, int y,
                                     tk::Rgb colour) {
  if (!shot.valid()) return ::testing::AssertionFailure() << "no screenshot";
  const std::vector<bool> lit = litCells(text);
  const int w = 6 * static_cast<int>(text.size());
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < w; ++col) {
      const bool on = shot.at(x + col, y - 4 + row) == colour;
      if (on != lit[row * w + col]) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << ", " << y << "): pixel (" << x + col << ", "
               << y - 4 + row << ") is " << shot.at(x + col, y - 4 + row) << ", expected "
               << (lit[row * w + col] ? "" : "not ") << colour;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

int centredX(const std::string& text, int left, int right) {
  return (left + right) / 2 - 3 * static_cast<int>(text.size());
}

std::string scoreLine(int place, const std::string& name, int score) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%2d. %-20s  %5d", place, name.c_str(), score);
  return buf;
}

std::string fileLine(const std::string& name, int score) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%-20s %d\n", name.c_str(), score);
  return buf;
}

bool onTitle(const tk::Image& shot) {
  return shot.valid() && shot.count(kMainTitle) == 320 * 200;
}

}  // namespace

// A game lost with every life: the statistics, the name entry on a table with
// an equal score, the table saved on Q and shown again after a restart.
TEST(KelvoHighScores, LostGameEntersANameThatStandsAfterARestart) {
  tk::TempDir dir;
  makeDisk(dir);
  std::string table;
  const char* names[] = {"Ada", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ida", "Jo"};
  const int scores[] = {500, 400, 300, 200, 100, 70, 60, 50, 40, 30};
  for (int i = 0; i < 10; ++i) table += fileLine(names[i], scores[i]);
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));

  // The ship left alone loses its five lives in about 44 seconds with 70 points.
  const tk::RunResult r = runKelvo(dir, {"at 0.5 press P\n"
                                         "at 49 shot lost.png\n"
                                         "at 50 press Space\n"
                                         "at 50.5 shot after_space.png\n"
                                         "at 51 press N\n"
                                         "at 52 shot entry.png\n"
                                         "at 52.5 type \"Ann-B. 7\"\n"
                                         "at 54 shot typed.png\n"
                                         "at 54.5 press Backspace\n"
                                         "at 55 shot erased.png\n"
                                         "at 55.5 type \"9\"\n"
                                         "at 56 press Enter\n"
                                         "at 57 shot title.png\n"
                                         "at 58 press Q\n"});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);

  const tk::Image lost = r.shot("lost.png");
  EXPECT_TRUE(showsText(lost, "You Lost!", 120, 10, kWhite));
  EXPECT_TRUE(showsText(lost, "Bullets fired:", 40, 50, kWhite));
  EXPECT_TRUE(showsText(lost, "0", 130, 50, kWhite));
  EXPECT_TRUE(showsText(lost, "Bullets Hit:", 40, 60, kWhite));
  EXPECT_TRUE(showsText(lost, "0", 130, 60, kWhite));
  EXPECT_TRUE(showsText(lost, "BONUS:", 40, 70, kWhite));
  EXPECT_TRUE(showsText(lost, "0", 130, 70, kWhite));
  EXPECT_TRUE(showsText(lost, "Total score:", 40, 80, kWhite));
  EXPECT_TRUE(showsText(lost, "70", 130, 80, kWhite));
  EXPECT_TRUE(showsText(lost, "PRESS SPACE TO CONTINUE", 90, 180, kWhite));
  // Space alone does not leave: one more key is awaited.
  EXPECT_TRUE(showsText(r.shot("after_space.png"), "You Lost!", 120, 10, kWhite));

  // 70 goes below the older 70, on line 7: typing starts at column 11.
  const tk::Image entry = r.shot("entry.png");
  EXPECT_TRUE(showsText(entry, "*** High Scores ***", 90, 10, kWhite));
  EXPECT_TRUE(showsText(entry, scoreLine(6, "Flo", 70), 41, 95, kWhite));
  EXPECT_TRUE(showsText(entry, scoreLine(7, "", 70), 41, 110, kWhite));
  EXPECT_TRUE(showsText(entry, scoreLine(8, "Gus", 60), 41, 125, kWhite));
  EXPECT_TRUE(showsText(entry, scoreLine(10, "Ida", 40), 41, 155, kWhite));
  EXPECT_TRUE(showsText(entry, "Press R to reset hiscores", 41, 190, kWhite));
  EXPECT_TRUE(showsText(entry, "-", 66, 115, kWhite)) << "the cursor";

  // Letters and digits are drawn as typed; the dash, the full stop and the
  // blank are not.
  const tk::Image typed = r.shot("typed.png");
  EXPECT_TRUE(showsText(typed, "ANN", 66, 110, kWhite));
  EXPECT_TRUE(showsText(typed, " ", 84, 110, kWhite));
  EXPECT_TRUE(showsText(typed, "B", 90, 110, kWhite));
  EXPECT_TRUE(showsText(typed, "  7", 96, 110, kWhite));
  EXPECT_TRUE(showsText(typed, "-", 114, 115, kWhite)) << "the cursor after 8 characters";
  // Backspace wipes the 7 and the cursor under it, and the cursor steps back.
  const tk::Image erased = r.shot("erased.png");
  EXPECT_TRUE(showsText(erased, "B", 90, 110, kWhite));
  EXPECT_TRUE(showsText(erased, "   ", 96, 110, kWhite));
  EXPECT_TRUE(showsText(erased, "-", 108, 115, kWhite));
  EXPECT_EQ(erased.count(kWhite, 112, 111, 120, 116), 0);
  EXPECT_TRUE(onTitle(r.shot("title.png")));

  std::string expected;
  for (int i = 0; i < 6; ++i) expected += fileLine(names[i], scores[i]);
  expected += fileLine("Ann-B. 9", 70);
  for (int i = 6; i < 9; ++i) expected += fileLine(names[i], scores[i]);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected);

  // Started again, the high-score page shows the name with its punctuation.
  const tk::RunResult again =
      runKelvo(dir, {"at 0.5 press S\nat 1 shot table.png\nat 1.5 close\n"});
  ASSERT_EQ(again.exit_code, 0) << tk::describe(again);
  const tk::Image shown_table = again.shot("table.png");
  EXPECT_TRUE(showsText(shown_table, scoreLine(7, "Ann-B. 9", 70), 41, 110, kWhite));
  EXPECT_TRUE(showsText(shown_table, "PRESS SPACE TO EXIT", 40, 180, kWhite));
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected) << "a closed window saves too";
}

TEST(KelvoHighScores, PageShowsTheDefaultsAndREmptiesTheTableUntilTheFile) {
  tk::TempDir dir;
  makeDisk(dir);
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", std::string("damaged\n")));
  const tk::RunResult r = runKelvo(dir, {"at 0.5 press S\n"
                                         "at 1 shot defaults.png\n"
                                         "at 1.5 press R\n"
                                         "at 2.5 shot cleared.png\n"
                                         "at 3 press Space\n"
                                         "at 3.5 shot title.png\n"
                                         "at 4 press Q\n"});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Image defaults = r.shot("defaults.png");
  EXPECT_TRUE(showsText(defaults, "*** High Scores ***", 90, 10, kWhite));
  EXPECT_TRUE(showsText(defaults, scoreLine(1, "Orla Brenholt", 16000), 41, 20, kWhite));
  EXPECT_TRUE(showsText(defaults, scoreLine(10, "Pippa", 1000), 41, 155, kWhite));
  EXPECT_TRUE(showsText(defaults, "PRESS SPACE TO EXIT", 40, 180, kWhite));
  const tk::Image cleared = r.shot("cleared.png");
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(showsText(cleared, scoreLine(i + 1, "", 0), 41, 20 + 15 * i, kWhite)) << i;
  }
  EXPECT_TRUE(showsText(cleared, "PRESS SPACE TO EXIT", 40, 180, kWhite));
  EXPECT_TRUE(onTitle(r.shot("title.png")));
  std::string empty;
  for (int i = 0; i < 10; ++i) empty += fileLine("", 0);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), empty);
}

TEST(KelvoHelp, PagesTurnWithTheArrowsAndStopAtBothEnds) {
  tk::TempDir dir;
  makeDisk(dir);
  const tk::RunResult r = runKelvo(dir, {"at 0.5 press R\n"
                                         "at 1 shot p1.png\n"
                                         "at 1.2 press Left\n"
                                         "at 1.6 shot p1_left.png\n"
                                         "at 2 press Right\nat 2.4 shot p2.png\n"
                                         "at 2.6 press Right\nat 3 shot p3.png\n"
                                         "at 3.2 press Right\nat 3.6 shot p4.png\n"
                                         "at 3.8 press Right\nat 4.2 shot p5.png\n"
                                         "at 4.4 press Right\nat 4.8 shot p6.png\n"
                                         "at 5 press Right\nat 5.4 shot p6_right.png\n"
                                         // Held, an arrow turns a page every 5 ticks.
                                         "at 6 down Left\nat 6.4 up Left\n"
                                         "at 6.8 shot held.png\n"
                                         "at 7 press Space\n"
                                         "at 7.5 shot title.png\n"
                                         "at 8 close\n"});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Rgb one = kMainOne, magenta = kMainThirteen;
  // From page 5 on, the object picture's palette stays until main.pcx is shown.
  struct Page {
    const char* shot;
    const char* number;
    const char* line;
    int x, y;
    tk::Rgb colour;
    tk::Rgb numberColour;
  };
  const Page pages[] = {
      {"p1.png", "Page 1/6", "- Page 6    Contact information", 20, 110, one, one},
      {"p1_left.png", "Page 1/6", "KELVO", 20, 60, one, one},
      {"p2.png", "Page 2/6", "all the dangers that await him ?", 20, 150, one, one},
      {"p3.png", "Page 3/6", "[Keyboard]", 20, 60, magenta, one},
      {"p4.png", "Page 4/6", "Button 1: Fire bullet", 20, 120, one, one},
      {"p5.png", "Page 5/6", "Invincible for a short period.", 80, 145, kObjRed, kObjRed},
      {"p6.png", "Page 6/6", "Snail Mail:", 20, 80, kObjMagenta, kObjRed},
      {"p6_right.png", "Page 6/6", "Email:", 20, 140, kObjMagenta, kObjRed},
      {"held.png", "Page 4/6", "[Joystick]", 20, 60, kObjMagenta, kObjRed},
  };
  for (const Page& p : pages) {
    SCOPED_TRACE(p.shot);
    const tk::Image shot = r.shot(p.shot);
    EXPECT_TRUE(showsText(shot, p.number, 130, 10, p.numberColour));
    EXPECT_TRUE(showsText(shot, p.line, p.x, p.y, p.colour));
    EXPECT_TRUE(showsText(shot, "PRESS SPACE TO EXIT", 40, 180, kWhite));
  }
  // The object picture at its place, the texts beside it.
  const tk::Image objects = r.shot("p5.png");
  EXPECT_EQ(objects.at(10, 100), kObjPicture);
  EXPECT_TRUE(showsText(objects, "An extra life.", 80, 85, kObjRed));
  EXPECT_TRUE(showsText(objects, "500 extra points.", 80, 115, kObjRed));
  const tk::Image keyboard = r.shot("p3.png");
  EXPECT_TRUE(showsText(keyboard, "ALT:      Fire bullet", 20, 120, one));
  EXPECT_TRUE(showsText(keyboard, "ESC:      Quit", 20, 140, one));
  EXPECT_TRUE(onTitle(r.shot("title.png"))) << "main.pcx with its own palette again";
}

TEST(KelvoOptions, SoundAndJoystickSwitches) {
  const tk::Rgb one = kMainOne, magenta = kMainThirteen;
  struct Case {
    const char* what;
    bool card, joystick;
    const char* soundAtStart;
    const char* soundAfterS;
    const char* soundAfterSS;
    const char* joyAtStart;
    const char* joyAfterJ;
    const char* joyAfterJJ;
    bool notFound;
  };
  const Case cases[] = {
      {"no card, no joystick", false, false, " ound off", " ound off", " ound off", " oystick off",
       " oystick off", " oystick off", true},
      {"a card and a joystick", true, true, " ound on", " ound off", " ound on", " oystick on",
       " oystick off", " oystick on", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    makeDisk(dir);
    const tk::RunResult r = runKelvo(dir, {"at 0.5 press O\n"
                                           "at 1 shot start.png\n"
                                           "at 1.2 press S\nat 2 shot s1.png\n"
                                           "at 2.2 press S\nat 3 shot s2.png\n"
                                           "at 3.2 press J\nat 3.35 shot j1_soon.png\n"
                                           "at 4 shot j1.png\n"
                                           "at 4.2 press J\nat 5 shot j2.png\n"
                                           "at 5.5 press Space\nat 6 shot title.png\n"
                                           "at 6.5 close\n",
                                           c.card, c.joystick});
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    const tk::Image start = r.shot("start.png");
    EXPECT_TRUE(showsText(start, "S", 100, 80, magenta));
    EXPECT_TRUE(showsText(start, "J", 100, 100, magenta));
    EXPECT_TRUE(showsText(start, "PRESS SPACE TO EXIT", 40, 180, kWhite));
    EXPECT_TRUE(showsText(start, c.soundAtStart, 100, 80, one));
    EXPECT_TRUE(showsText(r.shot("s1.png"), c.soundAfterS, 100, 80, one));
    EXPECT_TRUE(showsText(r.shot("s2.png"), c.soundAfterSS, 100, 80, one));
    EXPECT_TRUE(showsText(start, c.joyAtStart, 100, 100, one));
    EXPECT_TRUE(showsText(r.shot("j1.png"), c.joyAfterJ, 100, 100, one));
    EXPECT_TRUE(showsText(r.shot("j2.png"), c.joyAfterJJ, 100, 100, one));
    // The message stands about half a second, then the page is drawn afresh.
    const tk::Image soon = r.shot("j1_soon.png");
    if (c.notFound) {
      EXPECT_TRUE(showsText(soon, "Joystick not found", 40, 160, kWhite));
    } else {
      EXPECT_EQ(soon.count(kWhite, 0, 150, 319, 165), 0);
    }
    EXPECT_EQ(r.shot("j1.png").count(kWhite, 0, 150, 319, 165), 0);
    EXPECT_TRUE(onTitle(r.shot("title.png")));
  }
}

TEST(KelvoEndOfPlay, QuitDialogAnswers) {
  const std::string question = "Are you Sure you want to Quit";
  const std::string answers = "Y = Yes      N = No";
  struct Case {
    const char* what;
    const char* key;
    bool resumes;  // the same level goes on
    int banner;    // banner colour of the level played next (level 1: 70)
    bool title;    // back on the title first
  };
  const Case cases[] = {
      {"N resumes", "N", true, 70, false},
      {"any other key resumes", "K", true, 70, false},
      {"W skips the level", "W", false, 71, false},
      {"Y ends the game", "Y", false, 70, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tk::TempDir dir;
    makeDisk(dir, 2);
    // Y leads to the title, where P starts a fresh game from level 1.
    const std::string script = std::string(
                                   "at 0.5 press P\n"
                                   "at 2 press Esc\n"
                                   "at 2.5 shot dialog.png\n"
                                   "at 3 press ") +
                               c.key +
                               "\n"
                               "at 3.5 shot after.png\n"
                               "at 4 press P\n"
                               "at 5 shot next.png\n"
                               "at 6 close\n";
    const tk::RunResult r = runKelvo(dir, {script});
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    const tk::Image dialog = r.shot("dialog.png");
    EXPECT_TRUE(showsText(dialog, question, centredX(question, 105, 219), 50, kWhite));
    EXPECT_TRUE(showsText(dialog, answers, centredX(answers, 105, 219), 60, kWhite));
    EXPECT_GT(dialog.count(shown(40), 100, 100, 200, 199), 200) << "over the frozen play screen";

    const tk::Image after = r.shot("after.png");
    EXPECT_EQ(after.count(kWhite, 60, 44, 260, 62), 0) << "the dialog is gone";
    if (c.title) {
      EXPECT_TRUE(onTitle(after));
    } else {
      EXPECT_GT(after.count(shown(40), 100, 60, 200, 199), 200) << "the ship flies";
    }
    const tk::Image next = r.shot("next.png");
    EXPECT_GT(next.count(shown(c.banner), 120, 80, 200, 100), 400) << "the level's banner";
  }
}

// Fire (Alt) is held through play, the quit dialog and the name entry: Y
// still ends the game and the name still goes in, Enter ending it.
TEST(KelvoEndOfPlay, FireHeldThroughTheQuitDialogAndTheNameEntry) {
  tk::TempDir dir;
  makeDisk(dir);
  std::string table;
  for (int i = 0; i < 10; ++i) table += fileLine("Low", -1);
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  const tk::RunResult r = runKelvo(dir, {"at 0.5 press P\n"
                                         "at 1 down Alt\n"
                                         "at 2 press Esc\n"
                                         "at 3 press Y\n"
                                         "at 4 type \"Ann\"\n"
                                         "at 5 press Enter\n"
                                         "at 6 shot title.png\n"
                                         "at 7 press Q\n"});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_TRUE(onTitle(r.shot("title.png")));
  std::string expected = fileLine("Ann", 0);
  for (int i = 0; i < 9; ++i) expected += fileLine("Low", -1);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected);
}

// A won game: levels 1 to 4 skipped with Esc W, level 5 flown to its end with
// the ship kept in the upper left corner, then the closing picture, the name
// entry and the title.
TEST(KelvoEndOfPlay, WonGameShowsTheClosingPictureThenTheNameEntry) {
  tk::TempDir dir;
  makeDisk(dir, 5);
  std::string script = "at 0.5 press P\n";
  for (int i = 0; i < 4; ++i) {
    script += "at " + std::to_string(1 + 2 * i) + " press Esc\n";
    script += "at " + std::to_string(1 + 2 * i) + ".5 press W\n";
  }
  script +=
      "at 9.5 down Left\nat 9.5 down Up\nat 9.6 down Alt\n"
      "at 225 shot level_end.png\n"
      "at 230 up Alt\nat 230 press Space\n"
      "at 231 shot won.png\n"
      "at 232 press Space\n"
      "at 232.5 shot won_after_space.png\n"
      "at 233 press N\n"
      "at 234 shot entry.png\n"
      "at 235 type \"Zed\"\nat 236 press Enter\n"
      "at 237 shot title.png\n"
      "at 238 press Q\n";
  const tk::RunResult r = runKelvo(dir, {script, false, false, 300});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  ASSERT_TRUE(showsText(r.shot("level_end.png"), "LEVEL 5 COMPLETED", 110, 10, kWhite))
      << "the flight through level 5 did not reach its end";
  const tk::Image won = r.shot("won.png");
  EXPECT_EQ(won.count(kClearYellow), 320 * 200) << "gclear.pcx on the upper page";
  EXPECT_EQ(r.shot("won_after_space.png").count(kClearYellow), 320 * 200);
  const tk::Image entry = r.shot("entry.png");
  EXPECT_TRUE(showsText(entry, "*** High Scores ***", 90, 10, kWhite));
  EXPECT_TRUE(onTitle(r.shot("title.png")));
  // The score (above 2000 here) enters the default table in its place and
  // the last entry falls out.
  const std::string file = dir.read("scores/ZUBSCORE.DAT");
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = file.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(file.substr(at, end - at + 1));
  }
  ASSERT_EQ(lines.size(), 10u) << file;
  int zed = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].compare(0, 21, "Zed                  ") == 0) zed = static_cast<int>(i);
    if (i > 0) {
      EXPECT_GE(std::atoi(lines[i - 1].c_str() + 21), std::atoi(lines[i].c_str() + 21)) << i;
    }
  }
  ASSERT_GE(zed, 0) << file;
  EXPECT_GT(std::atoi(lines[zed].c_str() + 21), 2000);
  EXPECT_EQ(lines[0], fileLine("Orla Brenholt", 16000));
  EXPECT_EQ(lines[9], fileLine("Otto", 2000));
}

// The table reaches the file when the window is closed during play.
TEST(KelvoHighScores, ClosingOrTerminatingSavesTheTable) {
  {
    SCOPED_TRACE("closed during play");
    tk::TempDir dir;
    makeDisk(dir);
    const tk::RunResult r = runKelvo(dir, {"at 0.5 press P\nat 5 close\n"});
    ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
    const char* names[] = {"Orla Brenholt", "Tibor", "Quentin Marsh", "Hugo Pelling",
                           "Dana Corwick",  "Ivy",   "Rex",           "Nell",
                           "Otto",          "Pippa"};
    const int scores[] = {16000, 15000, 10000, 9000, 8000, 6000, 5000, 3000, 2000, 1000};
    std::string defaults;
    for (int i = 0; i < 10; ++i) defaults += fileLine(names[i], scores[i]);
    EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), defaults);
  }
}

// A signal while a name is being typed (SIGHUP: the terminal was closed) runs
// the orderly exit: the new entry is saved, and the exit status tells which
// signal ended the program.
TEST(KelvoHighScores, SignalsInTheNameEntrySaveTheTableAndEndWith128PlusTheSignal) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(strsignal(sig));
    tk::TempDir dir;
    makeDisk(dir);
    std::string table;
    for (int i = 0; i < 10; ++i) table += fileLine("Low", 10);
    ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
    tk::RunOptions o;
    // The entry waits for Enter while virtual time runs on: the shot shows
    // the program is there, with the name typed.
    o.script =
        "at 0.5 press P\nat 50 press Space\nat 51 press N\nat 52 type \"Sig\"\n"
        "at 53 shot typed.png\n";
    o.env.push_back({"KELVO_SCORE_FILE", dir.file("scores/ZUBSCORE.DAT")});
    o.timeout_seconds = 120;
    tk::Process p(dir.file("kelvo"), dir, o);
    const tk::RunResult r = p.signal_when(
        [&] { return tk::Image::load(dir.file(".vpc/shots/typed.png")).valid(); }, sig);
    EXPECT_EQ(r.exit_code, 128 + sig) << tk::describe(r);
    std::string expected = fileLine("Sig", 70);
    for (int i = 0; i < 9; ++i) expected += fileLine("Low", 10);
    EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected);
  }
}

TEST(KelvoHighScores, NameEntryHoldsTwentyCharactersAndIgnoresOtherKeys) {
  tk::TempDir dir;
  makeDisk(dir);
  std::string table;
  for (int i = 0; i < 10; ++i) table += fileLine("Low", 10);
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  // 22 characters: the last two are dropped; arrows, Tab and Esc add nothing;
  // Backspace at the limit makes room for one more.
  const tk::RunResult r = runKelvo(dir, {"at 0.5 press P\n"
                                         "at 50 press Space\nat 51 press N\n"
                                         "at 52 type \"abcdefghij0123456789XY\"\n"
                                         "at 54 press Left\nat 54.2 press Tab\n"
                                         "at 54.4 press Esc\nat 54.6 press F1\n"
                                         "at 55 shot full.png\n"
                                         "at 55.5 press Backspace\nat 56 type \"Z\"\n"
                                         "at 56.5 press Enter\nat 57 press Q\n"});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  const tk::Image full = r.shot("full.png");
  EXPECT_TRUE(showsText(full, "ABCDEFGHIJ0123456789", 66, 20, kWhite));
  EXPECT_TRUE(showsText(full, "  ", 186, 20, kWhite)) << "X and Y not drawn";
  EXPECT_TRUE(showsText(full, "-", 186, 25, kWhite)) << "the cursor after the 20th character";
  std::string expected = fileLine("abcdefghij012345678Z", 70);
  for (int i = 0; i < 9; ++i) expected += fileLine("Low", 10);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected);
}

namespace {

// A table every score enters, as its first entry.
std::string lowTable() {
  std::string table;
  for (int i = 0; i < 10; ++i) table += fileLine("Low", -1);
  return table;
}

// A controller button pressed at t for 50 ms.
std::string padPress(double t, const char* button) {
  return "at " + std::to_string(t) + " pad " + button + " down\nat " + std::to_string(t + 0.05) +
         " pad " + button + " up\n";
}

}  // namespace

// A controller alone: Start plays, pauses and (with any button) resumes; B
// asks to quit and A says yes; the name goes in through the platform's letter
// chooser drawn over the table (up and the stick step the letter, A and right
// type it, B erases, Start ends), and the title follows with the chooser gone.
TEST(KelvoPad, ControllerAloneFromTheTitleToASavedNameAndBack) {
  tk::TempDir dir;
  makeDisk(dir);
  const std::string table = lowTable();
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  const std::string script = padPress(0.5, "start") + padPress(1.5, "start") + "at 1.8 shot paused.png\n" +
                             padPress(2.0, "x") + "at 2.3 shot resumed.png\n" + padPress(2.5, "b") +
                             "at 3 shot dialog.png\n" + padPress(3.5, "a") + "at 4.5 shot entry.png\n" +
                             padPress(5.0, "dpup") + padPress(5.2, "dpup") + padPress(5.4, "a") +
                             "at 5.6 pad lefty -30000\nat 5.7 pad lefty 0\n" + padPress(5.8, "dpright") +
                             padPress(6.0, "b") + padPress(6.2, "dpdown") + padPress(6.4, "a") +
                             "at 6.8 shot typed.png\n" + padPress(7.0, "start") +
                             "at 8 shot title.png\nat 8.5 close\n";
  const tk::RunResult r = runKelvo(dir, {.script = script});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);

  const tk::Rgb kOverlayText{255, 255, 85};
  EXPECT_GT(r.shot("paused.png").count(kOverlayText, 100, 80, 220, 120), 20) << "PAUSED";
  EXPECT_EQ(r.shot("resumed.png").count(kOverlayText), 0);
  const std::string question = "Are you Sure you want to Quit";
  EXPECT_TRUE(showsText(r.shot("dialog.png"), question, centredX(question, 105, 219), 50, kWhite));

  const tk::Image entry = r.shot("entry.png");
  EXPECT_TRUE(showsText(entry, scoreLine(1, "", 0), 41, 20, kWhite));
  EXPECT_TRUE(showsText(entry, "-", 66, 25, kWhite)) << "the cursor";
  EXPECT_GT(entry.count(kOverlayText, 0, 180, 320, 200), 50) << "the chooser under the table";
  EXPECT_EQ(entry.count(kOverlayText, 0, 0, 320, 178), 0) << "and nowhere else";
  const tk::Image typed = r.shot("typed.png");
  EXPECT_TRUE(showsText(typed, "CC", 66, 20, kWhite));
  EXPECT_TRUE(showsText(typed, "-", 78, 25, kWhite)) << "the cursor after two letters";

  EXPECT_TRUE(onTitle(r.shot("title.png"))) << "the title, with no chooser over it";
  std::string expected = fileLine("CC", 0);
  for (int i = 0; i < 9; ++i) expected += fileLine("Low", -1);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), expected);
}

// A game recorded with --record, fire held and the ship flown into the
// enemies, ended through the quit dialog and the name entry: --replay plays
// it back on the same screens with the same score, and enters no high score.
// The replay's own script adds only its shots.
TEST(KelvoRecording, AReplayEndsOnTheSameScreensAndScoreAndEntersNothing) {
  tk::TempDir dir;
  makeDisk(dir);
  const std::string table = lowTable();
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  const std::string shots = "at 12.5 shot play.png\nat 16 shot entry.png\nat 18 shot title.png\n";
  tk::RunOptions o;
  o.limit_seconds = 40;
  o.env.push_back({"KELVO_SCORE_FILE", dir.file("scores/ZUBSCORE.DAT")});
  o.args = {"--record", dir.file("game.rec")};
  o.script = shots +
             "at 0.5 press P\nat 1.0 down Alt\nat 1.5 down Left\nat 4.0 up Left\n"
             "at 4.2 down Right\nat 9.0 up Right\nat 12.0 up Alt\nat 13 press Esc\n"
             "at 14 press Y\nat 15 type \"Rec 1\"\nat 17 press Enter\nat 19 press Q\n";
  const tk::RunResult recorded = tk::run(dir.file("kelvo"), dir, o);
  ASSERT_EQ(recorded.exit_code, 0) << tk::describe(recorded);
  const std::string saved = dir.read("scores/ZUBSCORE.DAT");
  ASSERT_NE(saved.find("Rec 1"), std::string::npos) << saved;
  const std::string recording = dir.read("game.rec");
  EXPECT_NE(recording.find("at 0.500000 down P\n"), std::string::npos) << recording;
  EXPECT_NE(recording.find(" down Esc\n"), std::string::npos) << recording;

  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  o.args = {"--replay", dir.file("game.rec")};
  o.script = shots;
  const tk::RunResult replayed = tk::run(dir.file("kelvo"), dir, o);
  ASSERT_EQ(replayed.exit_code, 0) << tk::describe(replayed);
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT"), table) << "a replay enters no high score";
  for (const char* name : {"play.png", "entry.png", "title.png"}) {
    const tk::Image a = recorded.shot(name), b = replayed.shot(name);
    ASSERT_TRUE(a.valid() && b.valid()) << name;
    ASSERT_EQ(a.width(), b.width());
    size_t differ = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) differ += !(a.at(x, y) == b.at(x, y));
    EXPECT_EQ(differ, 0u) << name;
  }
  // The entry shows the recorded game's score beside the typed name.
  const size_t score = saved.find_first_not_of(' ', 20);
  const int points = std::atoi(saved.c_str() + score);
  EXPECT_GT(points, 0) << "the recorded game scored";
  EXPECT_TRUE(showsText(replayed.shot("entry.png"), "REC", 66, 20, kWhite));
  EXPECT_TRUE(showsText(replayed.shot("entry.png"), std::to_string(points),
                        41 + 6 * static_cast<int>(scoreLine(1, "", points).size()) -
                            6 * static_cast<int>(std::to_string(points).size()),
                        20, kWhite));
  EXPECT_TRUE(onTitle(replayed.shot("title.png")));
}

// The pages that ask for Space take Start: the lost game's statistics, the
// one more key after them, and the high-score page from the title's S.
TEST(KelvoPad, StartIsSpaceOnThePagesThatAskForIt) {
  tk::TempDir dir;
  makeDisk(dir);
  const std::string table = lowTable();
  ASSERT_TRUE(dir.write("scores/ZUBSCORE.DAT", table));
  // The ship left alone loses its five lives in about 44 seconds.
  const std::string script = "at 0.2 press S\nat 0.4 shot scores.png\n" + padPress(0.6, "start") +
                             "at 1.0 shot back.png\n" + padPress(1.5, "start") +
                             "at 49 shot lost.png\n" + padPress(50, "start") + padPress(51, "start") +
                             "at 52 shot entry.png\n" + padPress(53, "start") +
                             "at 54 shot title.png\nat 55 close\n";
  const tk::RunResult r = runKelvo(dir, {.script = script});
  ASSERT_EQ(r.exit_code, 0) << tk::describe(r);
  EXPECT_TRUE(showsText(r.shot("scores.png"), "PRESS SPACE TO EXIT", 40, 180, kWhite));
  EXPECT_TRUE(onTitle(r.shot("back.png"))) << "Start left the page and did not start a game";
  EXPECT_TRUE(showsText(r.shot("lost.png"), "You Lost!", 120, 10, kWhite));
  EXPECT_TRUE(showsText(r.shot("entry.png"), "*** High Scores ***", 90, 10, kWhite));
  EXPECT_TRUE(onTitle(r.shot("title.png")));
  EXPECT_EQ(dir.read("scores/ZUBSCORE.DAT").substr(0, 21), fileLine("", 70).substr(0, 21));
}
