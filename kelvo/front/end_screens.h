#pragma once

// The end-of-play dialog and the lost, quit and game-over screens.
// PLACEHOLDER until those screens are built.

// 0: run the same level again; 1: go on (levelCompleted set; levelIndex -1 after a finished game).
int endOfPlay();
