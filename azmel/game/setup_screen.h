#pragma once

namespace azmel {

// The SetUp screen inside the panel: categories of the colours, question
// type, sound, players and their names, saving the settings.

void resetCategories();
// Five different categories from 1..7 at random.
void randomCategories();
void runSetupScreen();

enum class SetupAction {
  none,  // redraw only
  players,
  red,
  blue,
  yellow,
  green,
  violet,
  all,
  randomise,
  ok,
  player1,
  player2,
  player3,
  player4,
  newGameOnly,  // the player-number row outside any number
  disk,
  trueFalse,
  multi,
  soundOn,
  soundOff,
};

// True when a left click at this screen point ends the screen's wait.
bool setupClickAccepted(int screenX, int screenY);
SetupAction setupActionForClick(int screenX, int screenY);
SetupAction setupActionForKey(int code);
// Whether the screen is drawn in full after the action.
bool setupActionRedrawsAll(SetupAction action);

}  // namespace azmel
