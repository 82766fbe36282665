#pragma once
#include <string>

// Settings and state of the running program, one copy each. They live for the
// whole run; a board game reloads the settings from azmel.ini when it starts.

inline constexpr int kMaxPlayers = 4;
inline constexpr int kPlayerNameCapacity = 255;

extern bool soundEffectsOn;
extern bool trueFalseMode;                        // true/false questions, else multiple choice
extern int playerCount;                           // 1..4, 0 = not chosen yet (ask)
extern std::string playerNames[kMaxPlayers + 1];  // players 1..4; slot 0 unused
extern int currentPlayer;                         // 1..4
extern bool firstPanelFlag;  // set at board-game start, cleared after the first panel
extern bool quitRequested;   // the user asked to leave the board game
