#pragma once

namespace kelvo {

// The end-of-play dialog and the lost, quit and game-over screens, called by
// the game loop when runLevel returns without levelCompleted.

// 0: run the same level again; 1: go on (levelCompleted set; levelIndex -1
// after a finished game, so that the next level is the first).
int endOfPlay();
// Redraws the background tiles and the ship, the list actors and the score
// panel on the drawing page.
void redrawScene();
// Shows the upper page from its origin, as the full-screen pictures need:
// fine offsets 0, displayed rows 0 to 239, drawing rows 240 to 479, pan (0, 0).
void viewUpperPageAtOrigin();

}  // namespace kelvo
