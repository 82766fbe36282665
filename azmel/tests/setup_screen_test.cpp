/*
 * Checks the setup screen in two layers. The first tests call the functions that turn clicks and
 * keys into actions, and those that assign categories, without showing the screen. The later ones
 * script input, run the whole screen and then look at the global settings, the game state or the
 * pixels. Their scripts end with OK, which closes the screen, and input left over counts as a
 * failure. The fixture wraps each run in a temporary folder, because the disk action writes a real
 * file.
 */
#include "setup_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "category_chooser.h"
#include "game_state.h"
#include "random_numbers.h"

using namespace azmel;

namespace {

// Pins where each click area begins and ends. Relative to the origin (100, 140), y 200 is panel
// row 60 and still red, while 201 is row 61 and already blue; the next buttons follow every 25
// rows. The player numbers are 43 columns apart, so 402 is the last column of player 1 and 403 the
// first of player 2.
TEST(SetupScreen, ClickBands) {
  struct Case {
    int x, y;
    bool accepted;
    SetupAction action;
  };
  // Screen points; the panel's origin for judging is (100, 140).
  const Case cases[] = {
      {150, 370, true, SetupAction::players},
      {300, 176, true, SetupAction::red},
      {300, 200, true, SetupAction::red},
      {300, 201, true, SetupAction::blue},
      {300, 226, true, SetupAction::yellow},
      {300, 251, true, SetupAction::green},
      {300, 276, true, SetupAction::violet},
      {300, 301, true, SetupAction::all},
      {300, 326, true, SetupAction::randomise},
      {300, 351, true, SetupAction::ok},
      {300, 389, true, SetupAction::ok},
      {361, 330, true, SetupAction::player1},
      {402, 330, true, SetupAction::player1},
      {403, 330, true, SetupAction::player2},
      {446, 330, true, SetupAction::player3},
      {489, 330, true, SetupAction::player4},
      {529, 349, true, SetupAction::player4},
      {500, 190, true, SetupAction::trueFalse},
      {500, 201, true, SetupAction::multi},
      {500, 230, true, SetupAction::none},
      {500, 251, true, SetupAction::soundOn},
      {500, 276, true, SetupAction::soundOff},
      {480, 370, true, SetupAction::disk},
      // Edges are outside: the areas' bounds are exclusive.
      {280, 200, false, SetupAction::red},
      {345, 200, false, SetupAction::none},
      {300, 390, false, SetupAction::none},
      {530, 190, false, SetupAction::none},
      {175, 370, false, SetupAction::none},
      {400, 100, false, SetupAction::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(setupClickAccepted(c.x, c.y), c.accepted) << c.x << "," << c.y;
    // A rejected click has no meaningful action, so the action listed for it is not compared. The
    // point (280, 200) names red but is tested only for being refused.
    if (c.accepted) {
      EXPECT_EQ(setupActionForClick(c.x, c.y), c.action) << c.x << "," << c.y;
    }
  }
  // The player-number row outside the numbers still starts a new game.
  EXPECT_EQ(setupActionForClick(355, 330), SetupAction::newGameOnly);
}

// Each string lists the keys that share one action, usually both cases of a letter. The last entry
// holds keys that must do nothing, among them a digit above the four players and the Enter key.
TEST(SetupScreen, KeysActLikeTheirButtons) {
  const std::pair<const char*, SetupAction> cases[] = {
      {"Rr", SetupAction::red},      {"Bb", SetupAction::blue},      {"Yy", SetupAction::yellow},
      {"Gg", SetupAction::green},    {"Vv", SetupAction::violet},    {"Aa", SetupAction::all},
      {"?", SetupAction::randomise}, {"Tt", SetupAction::trueFalse}, {"Mm", SetupAction::multi},
      {"Ss", SetupAction::soundOn},  {"Nn", SetupAction::soundOff},  {"1", SetupAction::player1},
      {"2", SetupAction::player2},   {"3", SetupAction::player3},    {"4", SetupAction::player4},
      {"Pp", SetupAction::players},  {"Dd", SetupAction::disk},      {"Oo", SetupAction::ok},
      {"xZ5 \r", SetupAction::none},
  };
  for (const auto& [keys, action] : cases) {
    for (const char* k = keys; *k; ++k) EXPECT_EQ(setupActionForKey(*k), action) << *k;
  }
  // A key code above the character range, 19712 with a low byte of zero, must not be mistaken for
  // a character.
  EXPECT_EQ(setupActionForKey(77 * 256), SetupAction::none);
}

// Separates the actions after which redrawing the values is enough from those that need the whole
// panel again. ValueRedrawLeavesNoTraceOfTheOldMarks checks on the pixels that the smaller redraw
// really suffices.
TEST(SetupScreen, WhichActionsRedrawInFull) {
  const SetupAction partial[] = {SetupAction::randomise, SetupAction::trueFalse,
                                 SetupAction::multi,     SetupAction::soundOn,
                                 SetupAction::soundOff,  SetupAction::player1,
                                 SetupAction::player4,   SetupAction::newGameOnly};
  for (SetupAction a : partial) EXPECT_FALSE(setupActionRedrawsAll(a));
  const SetupAction full[] = {SetupAction::none,   SetupAction::players, SetupAction::red,
                              SetupAction::violet, SetupAction::all,     SetupAction::disk};
  for (SetupAction a : full) EXPECT_TRUE(setupActionRedrawsAll(a));
}

// Lists both sides of the band edges. The first letter covers x 115 to 138 and the second 139 to
// 188; from 189 on each letter is 40 wide, until the tenth ends at 508. Anything outside gives 0.
TEST(SetupScreen, ChooserLetterBands) {
  const std::pair<int, int> cases[] = {
      {114, 0}, {115, 1}, {138, 1}, {139, 2}, {188, 2},  {189, 3},  {229, 4}, {269, 5},
      {309, 6}, {349, 7}, {389, 8}, {429, 9}, {469, 10}, {508, 10}, {509, 0},
  };
  for (const auto& [x, letter] : cases) EXPECT_EQ(chooserLetterForClick(x, 360), letter) << x;
  EXPECT_EQ(chooserLetterForClick(150, 350), 0);
  // At x 150 the column belongs to the second letter, so the row alone decides: 351 to 379 count
  // and the rows on either side do not.
  EXPECT_EQ(chooserLetterForClick(150, 351), 2);
  EXPECT_EQ(chooserLetterForClick(150, 379), 2);
  EXPECT_EQ(chooserLetterForClick(150, 380), 0);
}

TEST(SetupScreen, ResetAndRandomCategories) {
  resetCategories();
  // Index 0 is unused, as colours count from 1.
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(play.categoryOfColour[c], c);
  seedRandom(99);
  std::set<std::vector<int>> outcomes;
  std::set<int> used;
  for (int i = 0; i < 300; ++i) {
    randomCategories();
    // Copies colours 1 to 5 in order, so the same categories on other colours count as another
    // outcome.
    std::vector<int> set(play.categoryOfColour + 1, play.categoryOfColour + 6);
    const std::set<int> distinct(set.begin(), set.end());
    // Five distinct members mean that no two colours share a category.
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_GE(*distinct.begin(), 1);
    EXPECT_LE(*distinct.rbegin(), 7);
    used.insert(set.begin(), set.end());
    outcomes.insert(set);
  }
  EXPECT_EQ(used.size(), 7u);
  // Seven categories on five colours allow 7 * 6 * 5 * 4 * 3 = 2520 arrangements, so 300 fair
  // draws give far more than 100 different ones.
  EXPECT_GT(outcomes.size(), 100u);
}

}  // namespace

// The screen itself, with scripted input.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game_screens_fixture.h"
#include "settings_file.h"
#include "temp_folder.h"

namespace {

using namespace toolkit_test;

// Adds a temporary folder to the scripted game screen. The folder is created after the base is set
// up and removed before the base is torn down, so the two are undone in reverse order.
class SetupScreenRun : public game_test::GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    folder_.emplace();
  }
  void TearDown() override {
    folder_.reset();
    GameScreenTest::TearDown();
  }
  // Plays one visit to the setup screen. The script has to close the screen itself, usually with
  // the OK key or button. Leftover events are reported and then cleared, so that one failure does
  // not feed input into the next run.
  void run(std::initializer_list<Event> events) {
    script(events);
    runSetupScreen();
    EXPECT_TRUE(fake().events.empty()) << "all input used";
    fake().events.clear();
  }
  // The panel's pixels as the screen shows them.
  static std::vector<int> panelPixels() {
    std::vector<int> px;
    // Goes row by row, the order that differences relies on to turn an index back into a point.
    for (int y = kPanelTop; y <= kPanelBottom; ++y)
      for (int x = kPanelLeft; x <= kPanelRight; ++x) px.push_back(screenPixel(x, y));
    return px;
  }
  // The screen points where two panel pictures differ, as "x,y" (the first few).
  static std::string differences(const std::vector<int>& a, const std::vector<int>& b) {
    std::string out;
    int shown = 0;
    // A row has 548 - 93 + 1 = 456 pixels, so index 0 is the point 93,140 and index 456 is 93,141.
    const int width = kPanelRight - kPanelLeft + 1;
    // Stops after eight points to keep the failure message short. An empty result means that the
    // pictures agree.
    for (size_t i = 0; i < a.size() && i < b.size() && shown < 8; ++i) {
      if (a[i] == b[i]) continue;
      const int x = kPanelLeft + static_cast<int>(i) % width;
      const int y = kPanelTop + static_cast<int>(i) / width;
      out += std::to_string(x) + "," + std::to_string(y) + " ";
      ++shown;
    }
    return out;
  }
  static constexpr int kPanelLeft = 93, kPanelTop = 140, kPanelRight = 548, kPanelBottom = 396;
  std::optional<CurrentTempFolder> folder_;
};

TEST_F(SetupScreenRun, QuestionTypeAndSoundByKeyAndClick) {
  // Mixes small and capital letters, and the settings change without the disk key being pressed.
  run({key('t'), key('N'), key('o')});
  EXPECT_TRUE(settings.trueFalseMode);
  EXPECT_FALSE(settings.soundEffectsOn);
  // Multi at screen (483..523, 205..223), Sound at (483..523, 255..273), OK by click.
  run({click(500, 210), click(500, 260), click(300, 360)});
  EXPECT_FALSE(settings.trueFalseMode);
  EXPECT_TRUE(settings.soundEffectsOn);
}

TEST_F(SetupScreenRun, PlayerNumberStartsANewGameOtherChangesDoNot) {
  moveToken(1, 4);
  play.pieces[1][2] = true;
  // The question type and the random categories are changed in the middle of a game, so the token
  // and the piece must stay where they are.
  run({key('T'), key('?'), key('O')});
  EXPECT_EQ(play.tokenSquare[1], 5);
  EXPECT_TRUE(play.pieces[1][2]);
  // Picking a player number resets the game: the token returns to square 1 and the piece is lost.
  run({key('3'), key('o')});
  EXPECT_EQ(settings.playerCount, 3);
  EXPECT_EQ(play.tokenSquare[1], 1);
  EXPECT_FALSE(play.pieces[1][2]);
  // By click on "4" (screen 490..530, 330..348).
  run({click(505, 335), key('o')});
  EXPECT_EQ(settings.playerCount, 4);
}

TEST_F(SetupScreenRun, CategoriesOneByOneAllAndAtRandom) {
  // Red, then letter G (Best Song); Blue, then a click on the C box.
  run({key('r'), key('g'), key('B'), click(200, 360), key('o')});
  EXPECT_EQ(play.categoryOfColour[1], 7);
  // The click at x 200 falls into the chooser's band from 189 to 228, the third letter.
  EXPECT_EQ(play.categoryOfColour[2], 3);
  // The chooser passes over letters past the last category and its missing page buttons.
  run({key('y'), key('h'), key('n'), key('p'), key('a'), key('o')});
  // The keys h, n and p leave the chooser waiting, so the letter a that follows is the one that
  // sets yellow.
  EXPECT_EQ(play.categoryOfColour[3], 1);
  // After A the chooser asks for the five colours in turn, one letter each, before OK reaches the
  // setup screen again.
  run({key('A'), key('g'), key('f'), key('e'), key('d'), key('c'), key('o')});
  // Index 0 is a filler that lines the list up with colours 1 to 5.
  const int all[6] = {0, 7, 6, 5, 4, 3};
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(play.categoryOfColour[c], all[c]);
  run({click(300, 330), key('o')});  // "?"
  std::set<int> distinct(play.categoryOfColour + 1, play.categoryOfColour + 6);
  EXPECT_EQ(distinct.size(), 5u);
}

TEST_F(SetupScreenRun, PlayersNamesAndDisk) {
  // The count decides how many names are asked for. With two players the second Enter ends the
  // name entry, so the d that follows is the disk key and not part of a name.
  settings.playerCount = 2;
  run({key('p'), key('A'), key('n'), key('n'), key('\r'), key('B'), key('o'), key('\r'), key('d'),
       key('o')});
  EXPECT_EQ(settings.playerNames[1], "Ann");
  EXPECT_EQ(settings.playerNames[2], "Bo");
  std::ifstream in(userSettingsPath(), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Names 3 and 4 were not asked for, yet they are written with the values they had.
  EXPECT_EQ(text, "2\r\nn\r\nn\r\nAnn\r\nBo\r\nPlayer 3\r\nPlayer 4\r\n");
}

}  // namespace

namespace {

// Switching the question type or the sound redraws only the values: the
// screen must then look as it does when drawn in full with the new values,
// with no trace of the old marks.
TEST_F(SetupScreenRun, ValueRedrawLeavesNoTraceOfTheOldMarks) {
  struct Case {
    bool trueFalse, soundOn;
    int typeKey, soundKey;
  };
  // The first case moves both marks one way and the second moves them back, so each option is left
  // once and chosen once.
  const Case cases[] = {{false, true, 't', 'n'}, {true, false, 'm', 's'}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeKey);
    settings.trueFalseMode = c.trueFalse;
    settings.soundEffectsOn = c.soundOn;
    run({key(c.typeKey), key(c.soundKey), key('o')});
    // Without a real change the two pictures would agree trivially, so the test stops if a key did
    // nothing.
    ASSERT_NE(settings.trueFalseMode, c.trueFalse);
    ASSERT_NE(settings.soundEffectsOn, c.soundOn);
    // Taken before the next run, which draws over the same screen.
    const std::vector<int> switched = panelPixels();
    run({key('o')});  // drawn in full with the values just set
    EXPECT_EQ(differences(switched, panelPixels()), "");
  }
}

// The "->" marks stand clear of their labels: background between the
// arrow's head and the label's first letter in every row they share.
TEST_F(SetupScreenRun, TheMarksKeepClearOfTheirLabels) {
  const int labelRows[] = {40, 65, 115, 140};  // True or False .. Sound Off, in the panel
  for (bool trueFalse : {false, true}) {
    SCOPED_TRACE(trueFalse);
    settings.trueFalseMode = trueFalse;
    // Setting the sound opposite to the question type makes the two passes mark different rows, so
    // between them all four labels are examined.
    settings.soundEffectsOn = !trueFalse;
    run({key('o')});
    int marked = 0;
    for (int row : labelRows) {
      int head = -1, letter = -1;  // the mark's rightmost column, the label's leftmost
      // Scans a band of 17 rows around the label, from two above its top to 14 below. For row 40
      // that is screen y 178 to 194.
      for (int y = kPanelTop + row - 2; y <= kPanelTop + row + 14; ++y)
        for (int x = 330; x < 400; ++x) {
          if (screenPixel(x, y) == bgi::kRed) head = std::max(head, x);
        }
      // A row without red pixels belongs to the option not chosen and has no arrow to measure.
      if (head < 0) continue;
      ++marked;
      for (int y = kPanelTop + row - 2; y <= kPanelTop + row + 14; ++y)
        for (int x = 330; x < 400; ++x)
          if (screenPixel(x, y) == bgi::kBlack && (letter < 0 || x < letter)) letter = x;
      // A difference of 2 leaves one clear column: a head at 350 needs the letter at 352 or later.
      // If no label pixel is found, letter stays -1 and the check fails as well.
      EXPECT_GE(letter - head, 2) << "row " << row << ": head at " << head << ", letter at "
                                  << letter;
    }
    // One mark for the question type and one for the sound. This also catches a missing arrow,
    // which the loop above would skip silently.
    EXPECT_EQ(marked, 2);
  }
}

}  // namespace
