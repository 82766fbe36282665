#include "front/end_screens.h"

#include <vpc/lifecycle.h>

#include <cstdio>
#include <utility>

#include "engine/actor.h"
#include "engine/tile_map.h"
#include <gfxkit/gfx.h>
#include "front/high_scores.h"
#include "front/startup.h"
#include "front/text.h"

namespace {

constexpr int kScanSpace = 57;

void waitForSpace() {
  // A still screen sleeps between polls instead of burning a core.
  while (!kbd_is_down(kScanSpace)) vpc::idle(10);
}

void showWonPicture() {
  clearScreen();
  viewUpperPageAtOrigin();
  gfx_show_pcx("gclear.pcx", 0);
  wait_ticks(10);
  waitForSpace();
  kbd_install(0);
}

void showLostStatistics() {
  clearScreen();
  gfx_set_colour(255);
  char value[16];
  struct Line {
    const char* label;
    int y;
    long value;
  };
  const Line lines[] = {
      {"Bullets fired:", 50, bulletsFired},
      {"Bullets Hit:", 60, static_cast<long>(bulletsFired) - bulletsMissed},
      {"BONUS:", 70, 0},
      {"Total score:", 80, score},
  };
  drawText("You Lost!", screenX(120), screenY(10));
  for (const Line& l : lines) {
    drawText(l.label, screenX(40), screenY(l.y));
    std::snprintf(value, sizeof value, "%ld", l.value);
    drawText(value, screenX(130), screenY(l.y));
  }
  drawText("PRESS SPACE TO CONTINUE", screenX(90), screenY(180));
  kbd_install(1);
  wait_ticks(10);
  waitForSpace();
  playState = 2;
  kbd_install(0);
}

void startNewGame() {
  enterHighScore(score);
  clearScreen();
  viewUpperPageAtOrigin();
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
  scorePanel->think = renderScorePanel;
}

}  // namespace

void viewUpperPageAtOrigin() {
  // A flip alone keeps the scroll's fine offsets, which would show the
  // picture shifted by up to 40 rows.
  if (displayedTop != 0) std::swap(displayedGrid, drawingGrid);
  fineX = 0;
  fineY = 0;
  displayedTop = 0;
  displayedBottom = 239;
  drawingTop = 240;
  drawingBottom = 479;
  gfx_pan(0, 0);
}

void redrawScene() {
  for (int c = 0; c < kPageColumns; ++c) {
    for (int r = 0; r < kPageRows; ++r) drawBackgroundTile(c, r);
  }
  drawActor(playerShip);
  for (Actor* a = actorHead; a != nullptr; a = a->next) drawActor(a);
  drawActor(scorePanel);
}

int endOfPlay() {
  gfx_set_colour(255);
  if (playState == 0) {
    drawTextCentred("Are you Sure you want to Quit", screenX(105), screenX(219), screenY(50));
    drawTextCentred("Y = Yes      N = No", screenX(105), screenX(219), screenY(60));
  } else if (playState == 2) {
    showWonPicture();
  } else if (playState == 1) {
    showLostStatistics();
  }

  kbd_install(0);
  flushKeys();
  uint8_t ascii = 0, extended = 0;
  kbd_wait_key(&ascii, &extended);
  if (ascii >= 'A' && ascii <= 'Z') ascii = static_cast<uint8_t>(ascii - 'A' + 'a');

  if (ascii == 'y' || playState == 2) {
    startNewGame();
    levelCompleted = true;
    return 1;
  }
  if (ascii == 'w') {
    kbd_install(1);
    levelCompleted = true;
    return 1;
  }
  redrawScene();
  flipPages();
  redrawScene();
  kbd_install(1);
  return 0;
}
