#pragma once

namespace azmel {

// The spine of the program: start-up, main menu, the board-game frame, closing.
void runStartUp();
void runMainMenu();
void runBoardGame();
void runClosing();  // ends the program with exit code 0
// Writes "Can not load board, aborting ...", closes graphics, exits with 1.
[[noreturn]] void abortNoBoard();
// Applies the command-line options of a board game (after the settings file).
void applyCommandLineOptions();

}  // namespace azmel
