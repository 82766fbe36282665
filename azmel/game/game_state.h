#pragma once
#include <cstdint>
#include <string>

namespace azmel {

// The running program's state, grouped by concern, one instance each. The
// program is single-threaded; each group is reset as a whole with `x = {}`.

inline constexpr int kMaxPlayers = 4;
inline constexpr int kPlayerNameCapacity = 255;

// What azmel.ini holds; a board game reloads it when it starts.
struct Settings {
  int playerCount = 0;  // 1..4, 0 = not chosen yet (ask)
  bool soundEffectsOn = true;
  bool trueFalseMode = false;  // true/false questions, else multiple choice
  std::string playerNames[kMaxPlayers + 1] = {"", "Player 1", "Player 2", "Player 3",
                                              "Player 4"};  // slot 0 unused
};
extern Settings settings;

// The values of one board game, all back to these at its start.
struct Play {
  int currentPlayer = 1;                 // 1..4
  bool firstPanelFlag = false;           // set at board-game start, cleared after the first panel
  bool quitRequested = false;            // the user asked to leave the board game
  bool pieces[kMaxPlayers + 1][6] = {};  // pieces[player][colour], players 1..4, colours 1..5
  uint8_t tokenSquare[kMaxPlayers + 1] = {0, 1, 1, 1, 1};  // players 1..4
  int lastDieFace = 6;                                     // 0..6
  int categoryOfColour[6] = {0, 1, 2, 3, 4, 5};            // colours 1..5, categories 1..7
};
extern Play play;

// Where the paged screens stand.
struct Screens {
  int helpPage = 1;          // 1..4
  int currentRecord = 1;     // the fact-sheet browser's ceremony
  std::string setupMessage;  // shown on the SetUp screen until the next action
};
extern Screens screens;

}  // namespace azmel
