#include "game_state.h"

bool soundEffectsOn = true;
bool trueFalseMode = false;
int playerCount = 0;
std::string playerNames[kMaxPlayers + 1] = {"", "Player 1", "Player 2", "Player 3", "Player 4"};
int currentPlayer = 1;
bool firstPanelFlag = false;
bool quitRequested = false;
