#include "setup_screen.h"

#include <gtest/gtest.h>

#include <set>

#include "random_numbers.h"

namespace {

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
    if (c.accepted) {
      EXPECT_EQ(setupActionForClick(c.x, c.y), c.action) << c.x << "," << c.y;
    }
  }
  // The player-number row outside the numbers still starts a new game.
  EXPECT_EQ(setupActionForClick(355, 330), SetupAction::newGameOnly);
}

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
  EXPECT_EQ(setupActionForKey(77 * 256), SetupAction::none);
}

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

TEST(SetupScreen, ChooserLetterBands) {
  const std::pair<int, int> cases[] = {
      {114, 0}, {115, 1}, {138, 1}, {139, 2}, {188, 2},  {189, 3},  {229, 4}, {269, 5},
      {309, 6}, {349, 7}, {389, 8}, {429, 9}, {469, 10}, {508, 10}, {509, 0},
  };
  for (const auto& [x, letter] : cases) EXPECT_EQ(chooserLetterForClick(x, 360), letter) << x;
  EXPECT_EQ(chooserLetterForClick(150, 350), 0);
  EXPECT_EQ(chooserLetterForClick(150, 351), 2);
  EXPECT_EQ(chooserLetterForClick(150, 379), 2);
  EXPECT_EQ(chooserLetterForClick(150, 380), 0);
}

TEST(SetupScreen, ResetAndRandomCategories) {
  resetCategories();
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(categoryOfColour[c], c);
  seedRandom(99);
  std::set<std::vector<int>> outcomes;
  std::set<int> used;
  for (int i = 0; i < 300; ++i) {
    randomCategories();
    std::vector<int> set(categoryOfColour + 1, categoryOfColour + 6);
    const std::set<int> distinct(set.begin(), set.end());
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_GE(*distinct.begin(), 1);
    EXPECT_LE(*distinct.rbegin(), 7);
    used.insert(set.begin(), set.end());
    outcomes.insert(set);
  }
  EXPECT_EQ(used.size(), 7u);
  EXPECT_GT(outcomes.size(), 100u);
}

}  // namespace
