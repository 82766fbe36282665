#pragma once

namespace azmel {

// The main menu's reading of its input.
enum class MenuChoice { none, boardGame, factSheet, quit };

// True when the input ends the menu's wait: one of B b F f Q q, or any input
// with the pointer over the button row.
bool menuInputTaken(int code, int pointerX, int pointerY);
// What an input that ended the wait chooses. The pointer's place is tested
// before the fall-through to Quit, so "q" over Board Game starts a board game.
MenuChoice menuChoiceFor(int code, int pointerX, int pointerY);

// The command-line options of a board game, applied after the settings file:
// only each parameter's first character counts.
void applyBoardGameOption(const char* param);

}  // namespace azmel
