#pragma once
#include <cstdint>

// The ten-place high-score table and its file.
// PLACEHOLDER until the high-score table is built: the routines below keep
// no table yet; start-up, the title menu and shutdown call them by these names.

extern bool highScoresLoaded;

void loadHighScores();
void saveHighScores();
// The high-score page of the title menu (key S).
void highScorePage();
void enterHighScore(int32_t score);
