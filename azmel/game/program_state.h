#pragma once
#include <string>

// Program-wide settings and state, one copy each. (musicEnabled lives with the
// music operations in music.h.)
extern bool soundEffectsOn;
extern bool trueFalseMode;
extern int playerCount;  // 1..4, 0 = not chosen yet
inline constexpr int kPlayerNameCapacity = 255;
extern std::string playerNames[4];  // playerNames[0] is player 1
extern int currentPlayer;           // 1..4
extern bool firstPanelFlag;
extern bool quitRequested;
