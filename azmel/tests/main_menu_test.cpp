// The main menu's decision order and the board game's command-line options.
#include <gtest/gtest.h>

#include <initializer_list>

#include "game_state.h"
#include "menu_choice.h"

using namespace azmel;

namespace {

// Checks the two steps from input to menu choice and, apart from them, the parsing of board game
// options. menuInputTaken says whether a key or pointer position ends the wait, and menuChoiceFor
// then turns the same three values into a choice. The options write to the shared settings, so the
// order of the parameters matters.
TEST(MainMenuTest, InputsThatEndTheWait) {
  struct Case {
    int code, x, y;
    bool taken;
  };
  // The pointer rows sit on the edges of the button bar: x 120 and 520 count, 521 does not; y 450
  // and 480 count, 449 does not. An unknown key such as 'x' is taken when the pointer is in the
  // bar.
  const Case cases[] = {
      {'q', 0, 0, true},     {'B', 0, 0, true},     {'f', 600, 10, true}, {'x', 0, 0, false},
      {-1, 50, 460, false},  {-1, 120, 450, true},  {-1, 520, 480, true}, {'x', 300, 470, true},
      {-1, 521, 470, false}, {-1, 300, 449, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(menuInputTaken(c.code, c.x, c.y), c.taken) << c.code << " " << c.x << "," << c.y;
}

TEST(MainMenuTest, DecisionOrder) {
  struct Case {
    int code, x, y;
    MenuChoice choice;
  };
  const Case cases[] = {
      // "q" with the pointer on Board Game starts a board game.
      {'q', 150, 460, MenuChoice::boardGame}, {'Q', 300, 460, MenuChoice::factSheet},
      {'q', 450, 460, MenuChoice::quit},      {'b', 450, 460, MenuChoice::boardGame},
      {'F', 450, 460, MenuChoice::factSheet}, {-1, 239, 480, MenuChoice::boardGame},
      {-1, 240, 450, MenuChoice::factSheet},  {-1, 379, 470, MenuChoice::factSheet},
      {-1, 380, 470, MenuChoice::quit},       {'x', 500, 470, MenuChoice::quit},
  };
  // B and F beat the pointer, while Q yields to it: 'b' at x 450 is still a board game, but 'Q' at
  // x 300 is the fact sheet.
  for (const Case& c : cases)
    EXPECT_EQ(menuChoiceFor(c.code, c.x, c.y), c.choice) << c.code << " " << c.x << "," << c.y;
}

TEST(MainMenuTest, CommandLineOptionsTakeTheFirstCharacter) {
  struct Case {
    std::initializer_list<const char*> params;
    bool sound, trueFalse;
    int players;
  };
  const Case cases[] = {
      {{"t", "3"}, true, true, 3},
      {{"sound"}, true, false, 0},
      {{"Off"}, false, false, 0},
      {{"s", "o"}, false, false, 0},
      {{"o", "Speaker"}, true, false, 0},
      {{"T", "m", "4", "2"}, true, false, 2},
      {{"+", "-", "x", "", "5"}, true, false, 0},
  };
  for (const Case& c : cases) {
    // The settings outlive a row, so they are put back first. Otherwise {"Off"} would pass its
    // missing player count and sound state on to the next row.
    settings.soundEffectsOn = true;
    settings.trueFalseMode = false;
    settings.playerCount = 0;
    for (const char* p : c.params) applyBoardGameOption(p);
    EXPECT_EQ(settings.soundEffectsOn, c.sound) << *c.params.begin();
    EXPECT_EQ(settings.trueFalseMode, c.trueFalse) << *c.params.begin();
    EXPECT_EQ(settings.playerCount, c.players) << *c.params.begin();
  }
}

}  // namespace
