// PLACEHOLDER: the real dialog and screens are a later task. Esc resumes
// once the key is released; a lost or won game goes back to the title menu
// and starts afresh from the first level.
#include "front/end_screens.h"

#include <vpc/lifecycle.h>

#include "engine/actor.h"
#include "engine/tile_map.h"
#include "front/gfx.h"
#include "front/high_scores.h"
#include "front/startup.h"

int endOfPlay() {
  if (playState == 0) {
    while (kbd_is_down(1)) vpc::idle(10);
    return 0;
  }
  enterHighScore(score);
  clearScreen();
  if (displayedTop == 240) flipPages();
  gfx_show_pcx("main.pcx", 0);
  kbd_install(1);
  titleMenu();
  levelIndex = -1;
  score = 0;
  waveClock = 0;
  bulletsFired = 0;
  bulletsMissed = 0;
  playState = 0;
  lives = 5;
  requestPanelRender();
  levelCompleted = true;
  return 1;
}
