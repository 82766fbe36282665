// PLACEHOLDER: the high-score table is a later task; this keeps the callers
// working (the page waits for Space over a cleared screen).
#include "front/high_scores.h"

#include <vpc/lifecycle.h>

#include "front/gfx.h"
#include "front/startup.h"
#include "front/text.h"

bool highScoresLoaded = false;

void loadHighScores() {
  highScoresLoaded = true;
}

void saveHighScores() {}

void highScorePage() {
  clearScreen();
  gfx_set_colour(255);
  drawText("PRESS SPACE TO EXIT", screenX(40), screenY(180));
  while (!kbd_is_down(57)) vpc::idle(10);
}

void enterHighScore(int32_t) {
  flushKeys();
}
